// The crate around a newly hired cashier: a tap on it unpacks the cashier, which
// then joins both rosters and is counted.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenAnimation.h"

namespace sk {

class CashierDataScript;

class RemoveCashierBox : public Component {
    SK_TYPE(RemoveCashierBox)
public:
    Ref<GameObject> box;
    Ref<CashierDataScript> cashierDataScript;
    Ref<TweenAnimation> cashierAnim;
    Ref<ParticleSystem> unlockCashierParticle;

    void Update() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("box", box);
        v.Field("cashierDataScript", cashierDataScript);
        v.Field("cashierAnim", cashierAnim);
        v.Field("unlockCashierParticle", unlockCashierParticle);
    }

private:
    void Unpack();
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/CashierDataScript.h"  // IWYU pragma: keep
