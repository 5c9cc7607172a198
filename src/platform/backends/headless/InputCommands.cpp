/*
 * Turns taps, clicks and raw pointer moves into pointer states fed to the game, with a frame run
 * after each so that the game sees it. A tap finds its screen point through the main camera, a
 * click through the element's screen rectangle, and the pointer commands take it from the script.
 */
#include "platform/backends/headless/RunnerSession.h"
#include "platform/backends/headless/Selectors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace sk::runner {

void Session::TapCommand(const std::string&, const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    Engine& e = Game(cmd);
    Target target = Resolve(e, t[1].text);
    Camera* cam = Camera::main();
    if (!cam) Fail("tap: there is no main camera (an enabled Camera tagged MainCamera)");
    Transform& tr = target.object->transform();
    // Aims at the object's position, or at the centre of its box collider, brought from local to
    // world space, if it has one.
    Vector3 world = tr.position();
    if (auto* box = target.object->GetComponent<BoxCollider>())
        world = tr.TransformPoint(box->center);
    Vector3 screen = cam->WorldToScreenPoint(world);
    Press({screen.x, screen.y});
}

void Session::ClickCommand(const std::string&, const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    Engine& e = Game(cmd);
    Target target = Resolve(e, t[1].text);
    auto* rect = target.object->GetComponent<RectTransform>();
    if (!rect)
        Fail("click: " + Describe(t[1].text, *target.object) +
             " is not a UI element (no RectTransform)");
    // A finger on a button that moves (a menu popping open) stays on it.
    Ref<RectTransform> element(rect);
    FeedPointer(true, rect->GetScreenRect().center());
    RunFrames(1);
    // The frame of the press may have ended the game, and FeedPointer needs its engine.
    if (!host->running()) return;
    FeedPointer(false, element ? element->GetScreenRect().center() : pointerPosition);
    RunFrames(1);
}

void Session::PointerCommand(const std::string&, const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    Vector2 p{float(ParseNumber(t[1].text, "X")), float(ParseNumber(t[2].text, "Y"))};
    Game(cmd);
    // A move keeps the button as it was, so pointer-move between pointer-down and pointer-up
    // drags.
    bool pressed = cmd == "pointer-down" ? true : cmd == "pointer-up" ? false : pointerPressed;
    FeedPointer(pressed, p);
    RunFrames(1);
}

}  // namespace sk::runner
