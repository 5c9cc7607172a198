#include "stands/EconomyLemonade.h"

#include <limits>
#include <string>

namespace sk {

void EconomyLemonade::Awake() {
    lemonadeUpGradeButton->onClick.AddListener(this, &EconomyLemonade::StartCalculatePrice);
}

void EconomyLemonade::Start() {
    StartCalculatePrice();
}

void EconomyLemonade::StartCalculatePrice() {
    sellingPrice->text = std::to_string(CalculateFunction(MachineCurrentLevel));
    // The counter stops at the top of its range rather than wrapping.
    if (MachineCurrentLevel < std::numeric_limits<int32_t>::max()) MachineCurrentLevel += 1;
}

int32_t EconomyLemonade::CalculateFunction(int32_t x) {
    if (x >= 0 && x <= 9) return x + 5;
    if (x >= 10 && x <= 24) return 3 * x - 2;
    return 0;
}

SK_REGISTER_COMPONENT(EconomyLemonade, 0);

}  // namespace sk
