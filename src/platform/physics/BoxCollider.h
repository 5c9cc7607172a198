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
    // a rotated parent with a non-uniform scale is approximated without shear. The
    // box is kept for as long as its inputs (centre, size, and the local pose and
    // parent of every transform up to the root) stay the same.
    OrientedBox WorldBox() const override;

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v.Field("center", center);
        v.Field("size", size);
    }

private:
    OrientedBox ComputeWorldBox() const;

    // What the last box was computed from; deeper hierarchies are not kept.
    static constexpr int kKeptDepth = 6;
    struct Pose {
        Vector3 position, scale;
        Quaternion rotation;
        const Transform* parent;
    };
    mutable Pose kept_[kKeptDepth];
    mutable int keptDepth_ = 0;  // 0: nothing kept
    mutable Vector3 keptCenter_, keptSize_;
    mutable OrientedBox keptBox_;
};

}  // namespace sk
