/*
 * Keeps a collider's place in the physics module in step with its being enabled, disabled and
 * destroyed.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsModule.h"
#include "platform/scene/Engine.h"

namespace sk {

SK_REGISTER_ABSTRACT_COMPONENT(Collider, 0);

Collider::~Collider() {
    // The derived shape is already gone here, so the removal must be the one that runs no trigger
    // steps.
    if (registry_) registry_->Forget(*this);
}

void Collider::OnEnable() {
    Engine::Current().Module<PhysicsModule>().Register(*this);
}

void Collider::OnDisable() {
    if (registry_) registry_->Unregister(*this);
}

}  // namespace sk
