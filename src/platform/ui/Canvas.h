// The root of a screen-space UI tree, drawn over the world. It scales its UI from a
// reference resolution to the screen; canvases draw in sortingOrder (higher on top).
//
// Scaling: MatchWidthOrHeight blends between matching the width and the height by
// matchWidthOrHeight; Expand matches whichever of the two keeps the whole reference
// area on the screen (the width on screens taller than the reference, the height on
// wider ones), so anchored UI never runs past an edge and the canvas only gains room.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sk {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas : public Component {
    SK_TYPE(Canvas)
public:
    Vector2 referenceResolution{720, 1280};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // 0: match the width, 1: the height
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("referenceResolution", referenceResolution);
        v.Field("screenMatchMode", screenMatchMode);
        v.Field("matchWidthOrHeight", matchWidthOrHeight);
        v.Field("sortingOrder", sortingOrder);
    }
};

}  // namespace sk

SK_ENUM_NAMES(sk::ScreenMatchMode, "MatchWidthOrHeight", "Expand");
