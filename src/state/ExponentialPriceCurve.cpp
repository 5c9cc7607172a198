/*
 * Logs the curve's 151 values, formatted with the engine's current culture.
 */
#include "state/ExponentialPriceCurve.h"

#include <cmath>
#include <string>

#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace sk {

void economyManager::Start() {
    const Culture& culture = Engine::Current().culture();
    for (int32_t x = 0; x <= 150; ++x)
        Log::Info("f(" + std::to_string(x) + ") = " + culture.FormatFloat(CalculateFunction(x)));
}

float economyManager::CalculateFunction(int32_t x) {
    // The float division keeps the steps between multiples of 7: x = 0 gives 287 and x = 7 gives 2
    // × 48 + 239 = 335.
    float exponent = float(x) / 7.0f;
    float power = std::pow(2.0f, exponent);
    float product = power * 48.0f;
    return product + 239.0f;
}

SK_REGISTER_COMPONENT(economyManager, 0);

}  // namespace sk
