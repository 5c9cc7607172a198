// Base of the shapes that ray casts hit and trigger volumes are made of. An enabled
// collider on an active object is known to the physics module of its engine.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/OrientedBox.h"
#include "platform/physics/Ray.h"

namespace sk {

class PhysicsModule;

class Collider : public Component {
    SK_TYPE(Collider)
public:
    ~Collider() override;

    // A trigger is a volume: it reports enter and exit contacts.
    bool isTrigger = false;

    // The first point where the ray enters this collider within maxDistance (world
    // units), whatever its layer, trigger flag or enabled state.
    virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) = 0;
    // The collider's shape in world space, for overlap tests.
    virtual OrientedBox WorldBox() const = 0;

    // Subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("isTrigger", isTrigger);
    }

private:
    friend class PhysicsModule;
    PhysicsModule* registry_ = nullptr;
    size_t registryIndex_ = 0;
};

}  // namespace sk
