// The game's view of the engine's one seedable random generator.
#pragma once

#include <cstdint>

namespace sk {

class Random {
public:
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both bounds included.
    static float Range(float min, float max);
};

}  // namespace sk
