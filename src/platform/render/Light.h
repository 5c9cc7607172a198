// A light of the scene. A point light shines from its position within `range`; a
// directional light along its object's forward axis, from everywhere; an ambient
// light lights every side alike. Headless it only holds its values; the desktop
// renderer lights the scene with it (a flickering light animates the intensity).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sk {

enum class LightType { Point, Directional, Ambient };

class Light : public Component {
    SK_TYPE(Light)
public:
    // "kind" in scene data: "type" names the component there.
    LightType kind = LightType::Point;
    float intensity = 1.0f;
    Color color;
    float range = 10.0f;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("kind", kind);
        v.Field("intensity", intensity);
        v.Field("color", color);
        v.Field("range", range);
    }
};

}  // namespace sk

SK_ENUM_NAMES(sk::LightType, "Point", "Directional", "Ambient");
