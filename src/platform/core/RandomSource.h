// The engine's seedable random generator. Its own algorithm (xoshiro256**
// seeded through splitmix64) and its own range mappings make every sequence the
// same on every platform and standard library.
#pragma once

#include <array>
#include <cstdint>

namespace sk {

class RandomSource {
public:
    // Float draws are spread over this many equal steps between the bounds.
    static constexpr uint32_t kFloatSteps = 1u << 24;

    explicit RandomSource(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t NextU64();

    // Uniform in [minInclusive, maxExclusive); minInclusive when max <= min.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Uniform in [min, max]: both bounds can come up.
    float Range(float min, float max);

    // Uniform in [0, bound); 0 when bound is 0. Unbiased.
    uint32_t Below(uint32_t bound);

    // Maps step in [0, kFloatSteps] onto [min, max]; 0 gives min, kFloatSteps max.
    static float MapFloatStep(uint32_t step, float min, float max);

private:
    std::array<uint64_t, 4> state_{};
};

}  // namespace sk
