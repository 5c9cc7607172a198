// The size of the screen in pixels, and its safe area: the part that no notch,
// rounded corner or system bar covers. Screen space has its origin at the
// bottom-left corner with y growing upwards; the headless screen is 720x1280 unless
// set, with no inset.
#pragma once

#include "platform/scene/Engine.h"

namespace sk {

// How far the safe area lies inside each edge of the screen, in pixels.
struct ScreenInsets {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const ScreenInsets&) const = default;
};

// Per-engine screen state; backends set it when the window changes size.
class ScreenModule : public EngineModule {
public:
    int width = 720;
    int height = 1280;
    ScreenInsets safeAreaInsets;
};

class Screen {
public:
    static int width();
    static int height();
    // Sizes below one pixel are held at one, so that aspect ratios stay finite. The
    // insets stay as they are.
    static void SetSize(int w, int h);

    // The insets as set, each held within the screen so that the safe area keeps at
    // least one pixel on each axis.
    static ScreenInsets safeAreaInsets();
    // Negative and non-finite insets read as 0.
    static void SetSafeAreaInsets(ScreenInsets insets);
};

}  // namespace sk
