#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace sk {

SK_REGISTER_COMPONENT(BoxCollider, 0);

OrientedBox BoxCollider::WorldBox() const {
    const Transform* t = &transform();
    bool same = keptDepth_ > 0 && center == keptCenter_ && size == keptSize_;
    int depth = 0;
    for (; t && same; t = t->parent(), ++depth) {
        if (depth == keptDepth_) {
            same = false;
            break;
        }
        const Pose& p = kept_[depth];
        same = t->localPosition == p.position && t->localRotation == p.rotation &&
               t->localScale == p.scale && t->parent() == p.parent;
    }
    if (same && depth == keptDepth_) return keptBox_;
    keptBox_ = ComputeWorldBox();
    keptCenter_ = center;
    keptSize_ = size;
    keptDepth_ = 0;
    for (t = &transform(); t; t = t->parent()) {
        if (keptDepth_ == kKeptDepth) {
            keptDepth_ = 0;  // too deep to keep
            break;
        }
        kept_[keptDepth_++] = {t->localPosition, t->localScale, t->localRotation, t->parent()};
    }
    return keptBox_;
}

OrientedBox BoxCollider::ComputeWorldBox() const {
    const Transform& t = transform();
    Vector3 s = Vector3::Scale(size, t.lossyScale());
    return {t.TransformPoint(center),
            t.rotation(),
            {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f}};
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    float length = ray.direction.magnitude();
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
