// Writes a linear price curve, f(x) = 1000 × x + 11800 for x = 1..30, to the console
// at start. Nothing refers to it.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace sk {

class MilkShakeMachineSellPrice : public Component {
    SK_TYPE(MilkShakeMachineSellPrice)
public:
    void Start() override;

private:
    static int32_t CalculateFirstPart(int32_t x) { return 1000 * x + 11800; }
};

}  // namespace sk
