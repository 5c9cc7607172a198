// What the desktop renderer draws for a scene object: a simple solid shape with a
// colour, in the object's local space. Headless runs keep it as data only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sk {

enum class VisualShape { Box, Cylinder, Capsule, Sphere };

class Visual : public Component {
    SK_TYPE(Visual)
public:
    VisualShape shape = VisualShape::Box;
    Color color{0.8f, 0.8f, 0.8f, 1};
    Vector3 center;
    Vector3 size = Vector3::one();

    template <class V>
    void Reflect(V& v) {
        v.Field("shape", shape);
        v.Field("color", color);
        v.Field("center", center);
        v.Field("size", size);
    }
};

}  // namespace sk

SK_ENUM_NAMES(sk::VisualShape, "Box", "Cylinder", "Capsule", "Sphere");
