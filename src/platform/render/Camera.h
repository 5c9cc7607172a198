// A view into the scene from its object's transform (forward +z, up +y), with the
// mapping between screen pixels and world space that taps and world-anchored UI use.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Ray.h"

namespace sk {

class Camera : public Component {
    SK_TYPE(Camera)
public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees (perspective)
    float orthographicSize = 5;  // half the view height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Screens narrower than this width-to-height ratio see as far to the sides as a
    // screen of this ratio does: the view widens vertically instead of narrowing
    // horizontally. 0 holds the vertical field of view (or size) on every screen.
    float referenceAspect = 0;

    // The first enabled camera on an active object tagged "MainCamera", in scene
    // order over the loaded scenes; null when there is none. Asks only the enabled
    // cameras, which the engine keeps in scene order as they are enabled and disabled.
    static Camera* main();

    ~Camera() override;
    // Subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;

    // Screen width over height.
    float aspect() const;
    // The ray from the near plane through a screen point (pixels; z is ignored).
    Ray ScreenPointToRay(Vector3 screenPos) const;
    // Screen pixels of a world point; z is its distance along the camera's forward.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point at screen pixels (x, y) and distance z along the forward axis.
    Vector3 ScreenToWorldPoint(Vector3 screenPos) const;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("orthographic", orthographic);
        v.Field("fieldOfView", fieldOfView);
        v.Field("orthographicSize", orthographicSize);
        v.Field("nearClipPlane", nearClipPlane);
        v.Field("farClipPlane", farClipPlane);
        v.Field("referenceAspect", referenceAspect);
    }

    // Camera-space x and y of the view edges at unit depth (perspective) or at any
    // depth (orthographic) on the current screen: the projection that taps, UI pinned
    // to the world and the drawn picture all share.
    Vector2 HalfExtent() const;

    bool listed_ = false;  // among its engine's enabled cameras
};

}  // namespace sk
