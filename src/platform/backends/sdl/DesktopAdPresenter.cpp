/*
 * Shows one advertisement at a time as an overlay and turns taps on it into its outcome. Present
 * starts the countdown, HandlePointer takes the pointer while the overlay is up and tells
 * HeadlessAdNetwork how the viewing ended, and Dismiss or Reset takes the overlay down. A tap does
 * not clear the state itself: the overlay stays until one of those two is called.
 */
#include "platform/backends/sdl/DesktopAdPresenter.h"

#include <algorithm>
#include <cmath>

#include <string>

#include "platform/core/Time.h"
#include "platform/draw/SceneDrawList.h"
#include "platform/draw/Shapes2D.h"

namespace sk {

void DesktopAdPresenter::Present(FullScreenAd& ad) {
    ad_ = &ad;
    kind_ = ad.kind();
    start_ = Time::unscaledTimeAsDouble();
    pressed_ = false;
}

void DesktopAdPresenter::Dismiss(FullScreenAd& ad) {
    // Only the advertisement on show can take the overlay down; a late dismissal of an earlier one
    // leaves its successor alone.
    if (ad_ == &ad) ad_ = nullptr;
}

int DesktopAdPresenter::secondsLeft() const {
    double left = kCountdownSeconds - (Time::unscaledTimeAsDouble() - start_);
    // Rounding up keeps the count at 1 until the time is really over: 4.2 s in, 0.8 s is left and
    // 1 is shown; from 5 s on it is 0.
    return std::max(0, int(std::ceil(left)));
}

Rect DesktopAdPresenter::CloseBox(int screenWidth, int screenHeight) {
    float side = float(std::min(screenWidth, screenHeight)) * 0.1f;
    float margin = side * 0.3f;
    // On a 720x1280 screen the side is 72 and the margin 21.6, so the box starts at (626.4,
    // 1186.4), near the top right.
    return {float(screenWidth) - side - margin, float(screenHeight) - side - margin, side, side};
}

bool DesktopAdPresenter::HandlePointer(bool pressed, Vector2 position, int screenWidth,
                                       int screenHeight) {
    if (!ad_) {
        pressed_ = false;
        return false;
    }
    if (pressed) {
        // Only the first pressed state of a press sets its position; a drag keeps where it began.
        if (!pressed_) pressPosition_ = position;
        pressed_ = true;
        return true;
    }
    // Hovering, or a release whose press came before the overlay, ends nothing but is still kept
    // from the game.
    if (!pressed_) return true;
    pressed_ = false;
    Rect close = CloseBox(screenWidth, screenHeight);
    auto& network = HeadlessAdNetwork::Current();
    bool counting = secondsLeft() > 0;
    // Press and release must both fall in the box, so sliding onto it or off it does not count.
    bool onClose = close.Contains(position) && close.Contains(pressPosition_);
    // Only a rewarded advertisement can be left during its countdown, and it then
    // pays nothing.
    if (!counting)
        network.WatchToEnd();
    else if (onClose && kind_ == AdKind::Rewarded)
        network.CloseEarly();
    return true;
}

namespace {

void Print(UiLayer& screen, const std::string& text, const Rect& box, float pixels, bool bold,
           Color color) {
    TextLabel label;
    label.text = text;
    label.pixels = std::max(4, int(pixels));
    label.bold = bold;
    screen.AddText(std::move(label), box, 1, 1, color);
}

}  // namespace

void DesktopAdPresenter::AddOverlay(UiLayer& screen, int screenWidth, int screenHeight) const {
    if (!showing()) return;
    float w = float(screenWidth), h = float(screenHeight);
    Rect all{0, 0, w, h};
    screen.AddTriangles(FanTriangles(OutlineOf(SpriteShape::Rect, all, 0)),
                        {0.08f, 0.08f, 0.12f, 0.97f});
    float u = std::min(w, h);
    Rect panel{w * 0.1f, h * 0.35f, w * 0.8f, h * 0.3f};
    screen.AddTriangles(FanTriangles(OutlineOf(SpriteShape::RoundedRect, panel, u * 0.04f)),
                        {0.95f, 0.75f, 0.2f, 1});
    Color ink{0.15f, 0.1f, 0.05f, 1};
    Print(screen, "Advertisement",
          {panel.x, panel.y + panel.height * 0.55f, panel.width, panel.height * 0.4f}, u * 0.08f,
          true, ink);
    bool rewarded = kind() == AdKind::Rewarded;
    int left = secondsLeft();
    std::string line = left > 0 ? (rewarded ? "Reward in " : "Close in ") + std::to_string(left)
                                : (rewarded ? "Tap to collect the reward" : "Tap to close");
    Print(screen, line, {panel.x, panel.y + panel.height * 0.1f, panel.width, panel.height * 0.4f},
          u * 0.055f, false, ink);
    Rect close = CloseBox(screenWidth, screenHeight);
    // The box is drawn bright just when a tap on it would be accepted, matching the rules in
    // HandlePointer.
    bool closable = left == 0 || rewarded;
    screen.AddTriangles(FanTriangles(OutlineOf(SpriteShape::Circle, close, 0)),
                        closable ? Color{0.9f, 0.9f, 0.9f, 1} : Color{0.35f, 0.35f, 0.38f, 1});
    Print(screen, "X", close, close.height * 0.6f, true, {0.1f, 0.1f, 0.12f, 1});
}

void BuildFrame(DrawList& out, int width, int height, const DesktopAdPresenter* ads) {
    BuildDrawList(out, width, height);
    if (ads) ads->AddOverlay(out.screenUi, out.width, out.height);
}

}  // namespace sk
