/*
 * Logs thirty lines at start, from f(1) = 12800 up to f(30) = 41800.
 */
#include "state/MilkShakeMachineSellPrice.h"

#include <string>

#include "platform/core/Log.h"

namespace sk {

void MilkShakeMachineSellPrice::Start() {
    for (int32_t x = 1; x <= 30; ++x)
        Log::Info("f(" + std::to_string(x) + ") = " + std::to_string(CalculateFirstPart(x)));
}

SK_REGISTER_COMPONENT(MilkShakeMachineSellPrice, 0);

}  // namespace sk
