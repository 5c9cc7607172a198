// The extra-cashier card: a new cashier arrives in a crate that the player taps to
// hire it.
#pragma once

#include "boosts/AbstractParent.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace sk {

class InstantiateCashierPower : public AbstractParent {
    SK_TYPE(InstantiateCashierPower)
public:
    // Authored; the hire places the cashier itself.
    Ref<Transform> cashierInstantiatePoint;

    void Awake() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        AbstractParent::Reflect(v);
        v.Field("cashierInstantiatePoint", cashierInstantiatePoint);
    }

protected:
    void OnInstantiateButtonDown() override;
};

}  // namespace sk
