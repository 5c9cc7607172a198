// Builds the draw list of what the current engine shows on a screen of a given
// size: the scene seen from the main camera, lit by the scene's lights, the UI
// elements that live in the world, the screen-space canvases over it all.
//
// A UI element (an Image or Text with a RectTransform) under no Canvas lives in the
// world: it is laid out on its own object, in the object's x-y plane, its rect
// `sizeDelta` local units big about its pivot, moved by `anchoredPosition`. It is
// read from the side its object's forward axis points to, so an element turned to
// look at the camera faces it. Layout units are a hundredth of a local unit: a
// font size of 100 is one unit high. Elements below a topmost one (children with
// RectTransforms) are drawn in the same plane, in hierarchy order.
#pragma once

#include "platform/Math.h"
#include "platform/render/DrawList.h"

namespace sk {

struct SceneLook {
    static constexpr Color kSky{0.56f, 0.76f, 0.93f, 1};
    static constexpr Color kGround{0.42f, 0.62f, 0.36f, 1};
    // Used when the scene has no directional and no ambient light.
    static constexpr Color kDefaultAmbient{0.5f, 0.5f, 0.53f, 1};
    static constexpr Color kDefaultSun{0.6f, 0.58f, 0.54f, 1};
    // Layout units per local unit of a world-space UI element.
    static constexpr float kWorldUiUnits = 100;
};

// Replaces `out` with what the current engine shows (an empty picture of sky when
// there is no engine or no main camera).
void BuildDrawList(DrawList& out, int width, int height);

}  // namespace sk
