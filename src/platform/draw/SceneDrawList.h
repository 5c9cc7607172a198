// Builds the draw list of what the current engine shows on a screen of a given
// size: the scene seen from the main camera, lit by the scene's lights, the UI
// elements that live in the world, the screen-space canvases over it all.
//
// A UI element (an Image or Text with a RectTransform) under no Canvas lives in the
// world, as on a canvas of its own: it is laid out on its own object, in the
// object's x-y plane, its rect `sizeDelta` layout units big about its pivot and
// moved by `anchoredPosition`, a hundred layout units to a local unit of the
// object (so a sprite's native size of 128 is 1.28 units, and a font size of 100 is
// one unit high). It is read from the side its object's forward axis points to, so
// an element turned to look at the camera faces it (and the object's local +x runs
// to the reader's left). Elements below a topmost one
// (children with RectTransforms) are drawn in its plane, in hierarchy order, over
// it; whole planes are drawn far to near, hidden by nearer shapes.
#pragma once

#include "platform/core/Math.h"
#include "platform/draw/DrawList.h"

namespace sk {

struct SceneLook {
    static constexpr Color kSky{0.56f, 0.76f, 0.93f, 1};
    static constexpr Color kGround{0.42f, 0.62f, 0.36f, 1};
    // Used when the scene has no directional and no ambient light.
    static constexpr Color kDefaultAmbient{0.44f, 0.44f, 0.47f, 1};
    static constexpr Color kDefaultSun{0.6f, 0.58f, 0.54f, 1};
    // Layout units per local unit of a world-space UI element.
    static constexpr float kWorldUiUnits = 100;
};

// Replaces `out` with what the current engine shows (an empty picture of sky when
// there is no engine or no main camera).
void BuildDrawList(DrawList& out, int width, int height);

}  // namespace sk
