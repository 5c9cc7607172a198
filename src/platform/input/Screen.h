// The size of the screen in pixels. Screen space has its origin at the bottom-left
// corner with y growing upwards; the headless screen is 720x1280 unless set.
#pragma once

#include "platform/scene/Engine.h"

namespace sk {

// Per-engine screen state; backends set it when the window changes size.
class ScreenModule : public EngineModule {
public:
    int width = 720;
    int height = 1280;
};

class Screen {
public:
    static int width();
    static int height();
    // Sizes below one pixel are held at one, so that aspect ratios stay finite.
    static void SetSize(int w, int h);
};

}  // namespace sk
