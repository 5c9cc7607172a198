// One level range of a stand's progress bar, from its first to its last level.
#pragma once

#include <cstdint>

namespace sk {

struct SliderStats {
    int32_t startingLevel = 0;
    int32_t endingLevel = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("startingLevel", startingLevel, 0, 1000);
        v.Field("endingLevel", endingLevel, 0, 1000);
    }
};

}  // namespace sk
