// The more-customers card: one more customer on the floor at a time.
#pragma once

#include "boosts/AbstractParent.h"
#include "floor/CustomerInstantiate.h"
#include "platform/core/Ref.h"

namespace sk {

class IncreaseCustomer : public AbstractParent {
    SK_TYPE(IncreaseCustomer)
public:
    Ref<CustomerInstantiate> customerInstantiate;

    void Awake() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        AbstractParent::Reflect(v);
        v.Field("customerInstantiate", customerInstantiate);
    }

protected:
    void IncreaseCustomersNow() override;
};

}  // namespace sk
