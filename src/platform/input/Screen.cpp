/*
 * Reads and writes the screen size and safe-area insets held in the current engine's ScreenModule.
 * Without an engine the getters answer with defaults. Insets are stored unfitted and fitted to the
 * size on each read, so size and insets can be set in either order, and an inset shrunk for a
 * small screen comes back in full on a larger one.
 */
#include "platform/input/Screen.h"

#include <algorithm>
#include <cmath>

namespace sk {

int Screen::width() {
    Engine* e = Engine::TryCurrent();
    return e ? e->Module<ScreenModule>().width : ScreenModule{}.width;
}

int Screen::height() {
    Engine* e = Engine::TryCurrent();
    return e ? e->Module<ScreenModule>().height : ScreenModule{}.height;
}

void Screen::SetSize(int w, int h) {
    auto& m = Engine::Current().Module<ScreenModule>();
    m.width = std::max(w, 1);
    m.height = std::max(h, 1);
}

namespace {

float NonNegative(float v) {
    // NaN already fails v > 0; the finite test is there for positive infinity.
    return std::isfinite(v) && v > 0 ? v : 0;
}

// Two insets on one axis that leave at least a pixel between them; when they would
// not, both shrink in proportion.
void HoldWithin(float& low, float& high, float size) {
    float room = std::max(size - 1, 0.0f);
    if (low + high > room) {
        // Insets of 60 and 60 on a size of 101 have room 100, so k is 100 / 120 and both become
        // 50. The sum is above zero here, so the division holds.
        float k = room / (low + high);
        low *= k;
        high *= k;
    }
}

}  // namespace

ScreenInsets Screen::safeAreaInsets() {
    Engine* e = Engine::TryCurrent();
    if (!e) return {};
    const auto& m = e->Module<ScreenModule>();
    ScreenInsets in = m.safeAreaInsets;
    HoldWithin(in.left, in.right, float(m.width));
    HoldWithin(in.bottom, in.top, float(m.height));
    return in;
}

void Screen::SetSafeAreaInsets(ScreenInsets insets) {
    auto& m = Engine::Current().Module<ScreenModule>();
    m.safeAreaInsets = {NonNegative(insets.left), NonNegative(insets.bottom),
                        NonNegative(insets.right), NonNegative(insets.top)};
}

}  // namespace sk
