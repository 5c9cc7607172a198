// A standalone lemonade price widget: each press of its button shows the price of
// its own level counter and moves the counter on. Nothing else refers to it.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace sk {

class EconomyLemonade : public Component {
    SK_TYPE(EconomyLemonade)
public:
    Ref<Button> lemonadeUpGradeButton;
    Ref<Text> sellingPrice;
    int32_t MachineCurrentLevel = 1;

    void StartCalculatePrice();

    void Awake() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("lemonadeUpGradeButton", lemonadeUpGradeButton);
        v.Field("sellingPrice", sellingPrice);
        v.Field("MachineCurrentLevel", MachineCurrentLevel);
        v.Method("StartCalculatePrice", &EconomyLemonade::StartCalculatePrice);
    }

private:
    static int32_t CalculateFunction(int32_t x);
};

}  // namespace sk
