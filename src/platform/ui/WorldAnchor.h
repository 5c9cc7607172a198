// Pins a screen-space UI element to a point in the world: its anchors collapse onto
// the screen position at which the main camera shows `target`'s position plus
// `offset` (world units), and its anchored position shifts it from there in canvas
// units. The element follows the camera as it moves. Without a target or a main
// camera, or with the point behind the camera, the authored anchors hold.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sk {

class Transform;

class WorldAnchor : public Component {
    SK_TYPE(WorldAnchor)
public:
    Ref<Transform> target;
    Vector3 offset;

    // The pinned point in screen pixels, when there is one.
    std::optional<Vector2> ScreenPoint() const;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("target", target);
        v.Field("offset", offset);
    }
};

}  // namespace sk
