#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/scene/Engine.h"

namespace sk {

SK_REGISTER_COMPONENT(Camera, 0);

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    for (Scene* scene : engine->loadedScenes())
        for (GameObject* go : scene->allObjects()) {
            if (!go->CompareTag("MainCamera") || !go->activeInHierarchy()) continue;
            for (auto& c : go->components())
                if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled()) return cam;
        }
    return nullptr;
}

float Camera::aspect() const {
    return float(Screen::width()) / float(Screen::height());
}

Vector2 Camera::HalfExtent() const {
    float h = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kDeg2Rad);
    float a = aspect();
    if (referenceAspect > 0 && a < referenceAspect)
        return {h * referenceAspect, h * referenceAspect / a};
    return {h * a, h};
}

Ray Camera::ScreenPointToRay(Vector3 screenPos) const {
    Vector2 half = HalfExtent();
    float nx = screenPos.x / float(Screen::width()) * 2 - 1;
    float ny = screenPos.y / float(Screen::height()) * 2 - 1;
    const Transform& t = transform();
    Vector3 eye = t.position();
    Quaternion rot = t.rotation();
    if (orthographic) {
        Vector3 local{nx * half.x, ny * half.y, nearClipPlane};
        return {eye + rot * local, rot * Vector3::forward()};
    }
    Vector3 dir{nx * half.x, ny * half.y, 1};
    return {eye + rot * (dir * nearClipPlane), (rot * dir).normalized()};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 local = t.rotation().Inverse() * (world - t.position());
    Vector2 half = HalfExtent();
    float depth = 1;
    if (!orthographic) {
        // A point in the camera's own plane has no projection; keep it finite.
        depth = std::fabs(local.z) < 1e-12f ? std::copysign(1e-12f, local.z) : local.z;
    }
    float nx = local.x / (half.x * depth);
    float ny = local.y / (half.y * depth);
    return {(nx + 1) * 0.5f * float(Screen::width()), (ny + 1) * 0.5f * float(Screen::height()),
            local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPos) const {
    Vector2 half = HalfExtent();
    float nx = screenPos.x / float(Screen::width()) * 2 - 1;
    float ny = screenPos.y / float(Screen::height()) * 2 - 1;
    float scale = orthographic ? 1 : screenPos.z;
    Vector3 local{nx * half.x * scale, ny * half.y * scale, screenPos.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

}  // namespace sk
