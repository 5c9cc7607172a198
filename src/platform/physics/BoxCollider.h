// A box collider: a box of `size` around `center`, both in the object's local
// space, turned and scaled with the object's transform.
#pragma once

#include "platform/physics/Collider.h"

namespace sk {

class BoxCollider : public Collider {
    SK_TYPE(BoxCollider)
public:
    Vector3 center;
    Vector3 size = Vector3::one();

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) override;
    // Takes the world rotation and the lossy scale of the transform, so a box under
    // a rotated parent with a non-uniform scale is approximated without shear.
    OrientedBox WorldBox() const override;

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v.Field("center", center);
        v.Field("size", size);
    }
};

}  // namespace sk
