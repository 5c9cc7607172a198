#include "platform/backends/sdl/DesktopAdPresenter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace sk {

void DesktopAdPresenter::Present(FullScreenAd& ad) {
    ad_ = &ad;
    kind_ = ad.kind();
    start_ = Time::unscaledTimeAsDouble();
    pressed_ = false;
}

void DesktopAdPresenter::Dismiss(FullScreenAd& ad) {
    if (ad_ == &ad) ad_ = nullptr;
}

int DesktopAdPresenter::secondsLeft() const {
    double left = kCountdownSeconds - (Time::unscaledTimeAsDouble() - start_);
    return std::max(0, int(std::ceil(left)));
}

Rect DesktopAdPresenter::CloseBox(int screenWidth, int screenHeight) {
    float side = float(std::min(screenWidth, screenHeight)) * 0.1f;
    float margin = side * 0.3f;
    return {float(screenWidth) - side - margin, float(screenHeight) - side - margin, side, side};
}

bool DesktopAdPresenter::HandlePointer(bool pressed, Vector2 position, int screenWidth,
                                       int screenHeight) {
    if (!ad_) {
        pressed_ = false;
        return false;
    }
    if (pressed) {
        if (!pressed_) pressPosition_ = position;
        pressed_ = true;
        return true;
    }
    if (!pressed_) return true;
    pressed_ = false;
    Rect close = CloseBox(screenWidth, screenHeight);
    auto& network = HeadlessAdNetwork::Current();
    bool counting = secondsLeft() > 0;
    bool onClose = close.Contains(position) && close.Contains(pressPosition_);
    // Only a rewarded advertisement can be left during its countdown, and it then
    // pays nothing.
    if (!counting)
        network.WatchToEnd();
    else if (onClose && kind_ == AdKind::Rewarded)
        network.CloseEarly();
    return true;
}

}  // namespace sk
