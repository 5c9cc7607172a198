/*
 * Works out the pinned screen point afresh on each call and keeps no state.
 */
#include "platform/ui/WorldAnchor.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace sk {

SK_REGISTER_COMPONENT(WorldAnchor, 0);

std::optional<Vector2> WorldAnchor::ScreenPoint() const {
    const Transform* t = target.get();
    const Camera* camera = Camera::main();
    if (!t || !camera) return std::nullopt;
    Vector3 p = camera->WorldToScreenPoint(t->position() + offset);
    // The negated test also turns away a NaN depth.
    if (!(p.z > 0)) return std::nullopt;
    return Vector2{p.x, p.y};
}

}  // namespace sk
