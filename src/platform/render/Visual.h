// What the desktop renderer draws for a scene object: a simple solid shape with a
// colour, in the object's local space. Headless runs keep it as data only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sk {

// Every shape fills the box `size` about `center`. A cylinder, a capsule and a cone
// stand on the y axis (a cone's tip up); a plane is a flat rectangle of size.x by
// size.z through the centre, seen from above only; a rounded box's edges are
// rounded by `radius`.
enum class VisualShape { Box, Cylinder, Capsule, Sphere, RoundedBox, Cone, Plane };

class Visual : public Component {
    SK_TYPE(Visual)
public:
    VisualShape shape = VisualShape::Box;
    Color color{0.8f, 0.8f, 0.8f, 1};
    Vector3 center;
    Vector3 size = Vector3::one();
    float radius = 0.1f;  // rounded box only; held within half the smallest side

    template <class V>
    void Reflect(V& v) {
        v.Field("shape", shape);
        v.Field("color", color);
        v.Field("center", center);
        v.Field("size", size);
        v.Field("radius", radius);
    }
};

}  // namespace sk

SK_ENUM_NAMES(sk::VisualShape, "Box", "Cylinder", "Capsule", "Sphere", "RoundedBox", "Cone",
              "Plane");
