/*
 * Builds the collider's world box from its transform and casts rays against it. The box is made
 * anew on each call, so a moved or resized collider needs no notification.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace sk {

SK_REGISTER_COMPONENT(BoxCollider, 0);

OrientedBox BoxCollider::WorldBox() const {
    const Transform& t = transform();
    Vector3 s = Vector3::Scale(size, t.lossyScale());
    // A mirrored scale counts by its size alone: size 2 under scale -3 gives a half extent of 3.
    return {t.TransformPoint(center),
            t.rotation(),
            {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f}};
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    float length = ray.direction.magnitude();
    // The negated form turns away a NaN length as well as zero. On any miss, hit is left
    // untouched.
    if (!(length > 0)) return false;
    Vector3 dir = ray.direction / length;
    float distance = 0;
    Vector3 normal;
    if (!WorldBox().Raycast(ray.origin, dir, maxDistance, distance, normal)) return false;
    hit.collider = this;
    hit.transform = &transform();
    hit.point = ray.origin + dir * distance;
    hit.normal = normal;
    hit.distance = distance;
    return true;
}

}  // namespace sk
