/*
 * Turns pointer presses and releases into button clicks, using the same back-to-front order for
 * hits as for drawing. FrameBegin reads the pointer; ProcessPointer remembers the clickable button
 * under a press and clicks it only if the release finds that same button on top. Both lookups go
 * through Collect, which walks the active canvases in sorting order and lists an object's graphics
 * before its children's, so the last entry is the topmost.
 */
#include "platform/ui/UIEventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace sk {

namespace {

// Every engine turns the pointer into clicks right after the input module polls it.
[[maybe_unused]] const bool kUIEventSystemIsStandard =
    Engine::AddStandardModule(1, [](Engine& e) { e.Module<UIEventSystem>(); });

}  // namespace

UIEventSystem& UIEventSystem::Ensure() {
    Engine& engine = Engine::Current();
    engine.Module<InputModule>();
    return engine.Module<UIEventSystem>();
}

void UIEventSystem::FrameBegin(Engine&) {
    bool down = Input::PointerDown(), up = Input::PointerUp();
    if (!down && !up) return;
    Vector3 p = Input::pointerPosition();
    ProcessPointer(down, up, {p.x, p.y});
}

void UIEventSystem::ProcessPointer(bool down, bool up, Vector2 position) {
    // The press is handled before the release, so a tap that starts and ends within one frame
    // still clicks. A press over no clickable button clears the remembered one.
    if (down) pressed_ = ButtonFor(RaycastTopGraphic(position));
    if (!up) return;
    Button* pressed = pressed_.get();
    // Cleared before the listeners run, so whatever they do, this press cannot click twice.
    pressed_ = nullptr;
    if (!pressed) return;
    if (ButtonFor(RaycastTopGraphic(position)) != pressed) return;
    pressed->onClick.Invoke(pressed);
}

Button* UIEventSystem::pressedButton() const {
    return pressed_.get();
}

// Lets a label or icon inside a button count as the button. When the Button found is not clickable
// the result is null; no other one further up is tried.
Button* UIEventSystem::ButtonFor(const Graphic* graphic) {
    if (!graphic) return nullptr;
    Button* button = graphic->gameObject().GetComponentInParent<Button>();
    return button && button->IsClickable() ? button : nullptr;
}

namespace {

void CollectTree(const GameObject& go, const Canvas& canvas, bool raycastTargetsOnly,
                 std::vector<Graphic*>& out) {
    // The object's own flag is enough here: the walk starts at a canvas that is active in the
    // hierarchy and stops at the first inactive object.
    if (!go.activeSelf()) return;
    // A nested canvas draws on its own, in its own sorting place.
    if (auto* nested = go.GetComponent<Canvas>(); nested && nested != &canvas) return;
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled() || g->engineState().destroyed) continue;
        if (raycastTargetsOnly && !g->raycastTarget) continue;
        out.push_back(g);
    }
    for (const Transform* child : go.transform().children())
        CollectTree(child->gameObject(), canvas, raycastTargetsOnly, out);
}

}  // namespace

std::vector<Canvas*> UIEventSystem::ActiveCanvases() {
    std::vector<Canvas*> canvases;
    for (Scene* scene : Engine::Current().loadedScenes()) {
        if (!scene->isLive()) continue;
        for (GameObject* go : scene->allObjects())
            if (auto* canvas = go->GetComponent<Canvas>();
                canvas && canvas->enabled() && go->activeInHierarchy())
                canvases.push_back(canvas);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which they were gathered, and
    // the later one is on top.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

std::vector<Graphic*> UIEventSystem::Collect(bool raycastTargetsOnly) const {
    std::vector<Canvas*> canvases = ActiveCanvases();
    std::vector<Graphic*> out;
    for (const Canvas* canvas : canvases)
        CollectTree(canvas->gameObject(), *canvas, raycastTargetsOnly, out);
    return out;
}

std::vector<Graphic*> UIEventSystem::DrawList() const {
    return Collect(false);
}

Graphic* UIEventSystem::RaycastTopGraphic(Vector2 screenPoint) const {
    std::vector<Graphic*> targets = Collect(true);
    // Walks from the topmost graphic down and stops at the first hit, whether or not it belongs to
    // a button, so a plain raycast target covers the buttons beneath it.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        const RectTransform* rt = (*it)->rectTransform();
        if (!rt) continue;
        // An element with no area (a panel popped shut to scale 0) is under no pointer,
        // even at the one point its edges meet.
        Rect r = rt->GetScreenRect();
        if (r.width > 0 && r.height > 0 && r.Contains(screenPoint)) return *it;
    }
    return nullptr;
}

GameObject* UIEventSystem::RaycastTop(Vector2 screenPoint) const {
    Graphic* g = RaycastTopGraphic(screenPoint);
    return g ? &g->gameObject() : nullptr;
}

}  // namespace sk
