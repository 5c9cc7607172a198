// A box in world space: a centre, a rotation and half extents along its own axes.
// The shape colliders use for ray casts and overlap tests.
#pragma once

#include "platform/core/Math.h"

namespace sk {

struct OrientedBox {
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents;

    // Where a ray from `origin` along the unit vector `direction` first enters the
    // box, within maxDistance. A ray that starts inside the box does not hit it.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                 Vector3& normal) const;
    // Whether two boxes overlap or touch (separating-axis test).
    static bool Overlap(const OrientedBox& a, const OrientedBox& b);
};

}  // namespace sk
