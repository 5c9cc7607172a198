/*
 * Generates a repeatable random sequence from one 64-bit seed. Seed expands it into four state
 * words, NextU64 advances them, and Below turns the upper 32 bits of a draw into a bounded integer
 * on which both Range overloads build.
 */
#include "platform/core/RandomSource.h"

#include <algorithm>

namespace sk {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) {
    // k must be from 1 to 63, since shifting by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void RandomSource::Seed(uint64_t seed) {
    uint64_t x = seed;
    // The state must not be all zero, or NextU64 would return 0 forever. SplitMix64 gives four
    // different words here, so at most one is zero.
    for (auto& word : state_) word = SplitMix64(x);
}

uint64_t RandomSource::NextU64() {
    auto& s = state_;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

uint32_t RandomSource::Below(uint32_t bound) {
    if (bound == 0) return 0;
    // Multiply-and-shift, rejecting the few low products that would favour
    // some results over others.
    uint64_t product = (NextU64() >> 32) * uint64_t(bound);
    uint32_t low = uint32_t(product);
    if (low < bound) {
        // This is 2^32 mod bound: for bound 6 it is 4, so low parts 0 to 3 are redrawn.
        const uint32_t threshold = uint32_t(-bound) % bound;
        while (low < threshold) {
            product = (NextU64() >> 32) * uint64_t(bound);
            low = uint32_t(product);
        }
    }
    return uint32_t(product >> 32);
}

int32_t RandomSource::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracting in 64 bits avoids int32 overflow; the widest span, 4294967295, still fits
    // uint32_t.
    const uint32_t span = uint32_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int32_t(int64_t(minInclusive) + int64_t(Below(span)));
}

float RandomSource::Range(float min, float max) {
    // The extra step makes kFloatSteps itself a possible draw, which is how max can come up.
    return MapFloatStep(Below(kFloatSteps + 1), min, max);
}

float RandomSource::MapFloatStep(uint32_t step, float min, float max) {
    if (step == 0) return min;
    if (step >= kFloatSteps) return max;
    // In double so that a span wider than the float range does not overflow.
    const double t = double(step) / double(kFloatSteps);
    const float value = float(double(min) + (double(max) - double(min)) * t);
    // Rounding to float must not step outside the bounds.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

}  // namespace sk
