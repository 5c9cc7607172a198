// The single-stand profit card: one more profit step on its stand, which doubles the
// stand's sell price.
#pragma once

#include "boosts/AbstractParent.h"
#include "platform/core/Ref.h"
#include "stands/MainMachine.h"

namespace sk {

class IncreaseProfit : public AbstractParent {
    SK_TYPE(IncreaseProfit)
public:
    Ref<MainMachine> mainMachine;

    void IncreaseMultipler();

    void Awake() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        AbstractParent::Reflect(v);
        v.Field("mainMachine", mainMachine);
        v.Method("IncreaseMultipler", &IncreaseProfit::IncreaseMultipler);
    }
};

}  // namespace sk
