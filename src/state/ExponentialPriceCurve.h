// `economyManager`: writes an exponential price curve, f(x) = 2^(x/7) × 48 + 239 in
// single precision for x = 0..150, to the console at start. Nothing refers to it.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace sk {

class economyManager : public Component {
    SK_TYPE(economyManager)
public:
    void Start() override;

private:
    static float CalculateFunction(int32_t x);
};

}  // namespace sk
