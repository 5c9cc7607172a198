// The layout of a UI object, alongside its Transform: anchors in the parent's rect,
// a pivot, an anchored position and a size, in canvas units. Screen rects are in
// pixels with the origin at the bottom-left.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sk {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // Edges included.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
    SK_TYPE(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The drawn rect in screen pixels, as the event system hit-tests it: laid out in
    // the nearest parent RectTransform (the whole screen, or its safe area, on a
    // canvas object or without one), stacked by a parent's VerticalLayoutGroup or
    // pinned by a WorldAnchor, scaled by the nearest canvas, and scaled about the
    // pivot by this and every parent UI object's localScale (x, y).
    Rect GetScreenRect() const;
    // Screen pixels per canvas unit along each axis at this object: the canvas's
    // scale times the local scales that GetScreenRect applies. A text's size in
    // pixels is its font size times the y scale.
    Vector2 ScreenScale() const;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("anchorMin", anchorMin);
        v.Field("anchorMax", anchorMax);
        v.Field("pivot", pivot);
        v.Field("anchoredPosition", anchoredPosition);
        v.Field("sizeDelta", sizeDelta);
    }
};

}  // namespace sk
