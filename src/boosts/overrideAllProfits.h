// The all-stands card: three more profit steps on every stand of the scene, bought or
// not, which multiplies each sell price by eight.
#pragma once

#include "boosts/AbstractParent.h"

namespace sk {

class overrideAllProfits : public AbstractParent {
    SK_TYPE(overrideAllProfits)
public:
    void IncreaseMultipler();

    void Awake() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        AbstractParent::Reflect(v);
        v.Method("IncreaseMultipler", &overrideAllProfits::IncreaseMultipler);
    }
};

}  // namespace sk
