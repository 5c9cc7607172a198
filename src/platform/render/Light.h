// A point light. Headless it only holds its values; the desktop drawer tints the
// scene with it (a flickering light animates the intensity).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sk {

class Light : public Component {
    SK_TYPE(Light)
public:
    float intensity = 1.0f;
    Color color;
    float range = 10.0f;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("intensity", intensity);
        v.Field("color", color);
        v.Field("range", range);
    }
};

}  // namespace sk
