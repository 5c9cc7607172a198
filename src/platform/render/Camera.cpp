/*
 * Maps between screen pixels and world space, and finds the main camera through a registry held by
 * the engine. OnEnable adds a camera to that registry and OnDisable or the destructor takes it
 * out, with listed_ recording membership. Additions and scene loads only mark the order stale; the
 * next Camera::main() call sorts. The three conversions share HalfExtent: pixels become -1..1
 * across the view and are scaled by it, or the reverse.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/scene/Engine.h"

namespace sk {

SK_REGISTER_COMPONENT(Camera, 0);

namespace {

// Where an object stands in scene order: its scene among the loaded ones, then the
// places of its root and of each ancestor among their siblings, down to it.
std::vector<size_t> SceneOrderKey(const Camera& camera, const std::vector<Scene*>& scenes) {
    std::vector<size_t> key;
    const GameObject& go = camera.gameObject();
    size_t component = 0;
    for (size_t i = 0; i < go.components().size(); ++i)
        if (go.components()[i].get() == &camera) component = i;
    // Built from the component up to the scene, then reversed, so that comparison starts with the
    // scene. The second component on the first child of root 2 in scene 0 gives {0, 2, 0, 1}.
    key.push_back(component);
    const Transform* t = &go.transform();
    for (; t->parent(); t = t->parent()) key.push_back(size_t(t->GetSiblingIndex()));
    const GameObject& root = t->gameObject();
    // A root found in none of the scenes keeps scenes.size() and so sorts after the loaded ones.
    size_t sceneIndex = scenes.size(), rootIndex = 0;
    for (size_t s = 0; s < scenes.size() && sceneIndex == scenes.size(); ++s) {
        auto roots = scenes[s]->rootObjects();
        for (size_t r = 0; r < roots.size(); ++r)
            if (roots[r] == &root) {
                sceneIndex = s;
                rootIndex = r;
            }
    }
    key.push_back(rootIndex);
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

// The enabled cameras of one engine, put in scene order when one comes or goes (or a
// scene loads), so that finding the main one asks only them.
class CameraRegistry : public EngineModule {
public:
    void Add(Camera& c) {
        if (std::find(cameras_.begin(), cameras_.end(), &c) != cameras_.end()) return;
        cameras_.push_back(&c);
        sorted_ = false;
    }
    // Erasing leaves the others in order, so sorted_ stays as it is.
    void Remove(Camera& c) { std::erase(cameras_, &c); }
    void OnSceneLoaded(Scene&) override { sorted_ = false; }

    Camera* Main(Engine& engine) {
        if (!sorted_) Sort(engine);
        // Tag and activity are tested on each call, so a change to either counts without a new
        // sort.
        for (Camera* cam : cameras_)
            if (cam->enabled() && cam->gameObject().CompareTag("MainCamera") &&
                cam->gameObject().activeInHierarchy())
                return cam;
        return nullptr;
    }

private:
    void Sort(Engine& engine) {
        sorted_ = true;
        if (cameras_.size() < 2) return;
        const std::vector<Scene*> scenes = engine.loadedScenes();
        std::vector<std::pair<std::vector<size_t>, Camera*>> keyed;
        for (Camera* cam : cameras_) keyed.emplace_back(SceneOrderKey(*cam, scenes), cam);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i) cameras_[i] = keyed[i].second;
    }

    std::vector<Camera*> cameras_;  // few: the enabled cameras on active objects
    bool sorted_ = true;
};

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    CameraRegistry* registry = engine->FindModule<CameraRegistry>();
    return registry ? registry->Main(*engine) : nullptr;
}

Camera::~Camera() {
    // The registry holds raw pointers, so a camera destroyed while listed would leave one
    // dangling.
    if (listed_) OnDisable();
}

void Camera::OnEnable() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    engine->Module<CameraRegistry>().Add(*this);
    listed_ = true;
}

void Camera::OnDisable() {
    if (!listed_) return;
    listed_ = false;
    if (Engine* engine = Engine::TryCurrent())
        if (CameraRegistry* registry = engine->FindModule<CameraRegistry>())
            registry->Remove(*this);
}

float Camera::aspect() const {
    return float(Screen::width()) / float(Screen::height());
}

Vector2 Camera::HalfExtent() const {
    float h = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kDeg2Rad);
    float a = aspect();
    // Half the width is held at h * referenceAspect and the height grows to fit: size 5, reference
    // 1.5 and aspect 0.75 give {7.5, 10}.
    if (referenceAspect > 0 && a < referenceAspect)
        return {h * referenceAspect, h * referenceAspect / a};
    return {h * a, h};
}

Ray Camera::ScreenPointToRay(Vector3 screenPos) const {
    Vector2 half = HalfExtent();
    // Pixel 0 maps to -1 and the full width to 1: x = 600 on a screen 800 wide gives 0.5.
    float nx = screenPos.x / float(Screen::width()) * 2 - 1;
    float ny = screenPos.y / float(Screen::height()) * 2 - 1;
    const Transform& t = transform();
    Vector3 eye = t.position();
    Quaternion rot = t.rotation();
    if (orthographic) {
        Vector3 local{nx * half.x, ny * half.y, nearClipPlane};
        return {eye + rot * local, rot * Vector3::forward()};
    }
    // With z at 1, scaling by nearClipPlane puts the origin on the near plane; normalizing first
    // would put it on a sphere around the eye.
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
    // In perspective a point behind the camera has negative depth, which mirrors x and y, so check
    // the sign of the returned z before using the pixels.
    float nx = local.x / (half.x * depth);
    float ny = local.y / (half.y * depth);
    return {(nx + 1) * 0.5f * float(Screen::width()), (ny + 1) * 0.5f * float(Screen::height()),
            local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPos) const {
    Vector2 half = HalfExtent();
    float nx = screenPos.x / float(Screen::width()) * 2 - 1;
    float ny = screenPos.y / float(Screen::height()) * 2 - 1;
    // A perspective view widens in proportion to depth, so z = 0 gives the camera's own position
    // for any pixel.
    float scale = orthographic ? 1 : screenPos.z;
    Vector3 local{nx * half.x * scale, ny * half.y * scale, screenPos.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

}  // namespace sk
