// A half-line in world space, and what a ray cast reports about the collider it hit.
#pragma once

#include "platform/core/Math.h"

namespace sk {

class Collider;
class Transform;

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length when made by a camera
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

}  // namespace sk
