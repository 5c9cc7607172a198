#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"

namespace sk {

SK_REGISTER_COMPONENT(RectTransform, 0);

namespace {

// A rect in the unscaled layout space of a UI object, and the map from that space to
// the screen (per axis: screen = offset + scale * layout). Children lay out in the
// parent's layout rect; scales compose through the map.
struct Frame {
    Rect layout;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
};

Frame ScreenFrame() {
    return {Rect(0, 0, float(Screen::width()), float(Screen::height()))};
}

Frame ChildFrame(const RectTransform& rt);

Frame ParentFrame(const RectTransform& rt) {
    // A canvas object covers the screen, whatever its own layout says.
    if (rt.GetComponent<Canvas>()) return ScreenFrame();
    for (const Transform* p = rt.transform().parent(); p; p = p->parent()) {
        const GameObject& go = p->gameObject();
        if (auto* parentRect = go.GetComponent<RectTransform>()) {
            if (go.GetComponent<Canvas>()) return ScreenFrame();
            return ChildFrame(*parentRect);
        }
        if (go.GetComponent<Canvas>()) return ScreenFrame();
    }
    return ScreenFrame();
}

float CanvasScale(const RectTransform& rt) {
    const Canvas* canvas = rt.gameObject().GetComponentInParent<Canvas>();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

// The frame this object gives its children: its own unscaled layout rect, and the
// parent's map composed with this object's scale about its pivot.
Frame ChildFrame(const RectTransform& rt) {
    if (rt.GetComponent<Canvas>()) return ScreenFrame();
    Frame parent = ParentFrame(rt);
    const Rect& p = parent.layout;
    float s = CanvasScale(rt);

    float ax0 = p.x + p.width * rt.anchorMin.x, ax1 = p.x + p.width * rt.anchorMax.x;
    float ay0 = p.y + p.height * rt.anchorMin.y, ay1 = p.y + p.height * rt.anchorMax.y;
    float w = (ax1 - ax0) + rt.sizeDelta.x * s;
    float h = (ay1 - ay0) + rt.sizeDelta.y * s;
    float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x * s;
    float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y * s;

    Frame out;
    out.layout = Rect(px - w * rt.pivot.x, py - h * rt.pivot.y, w, h);
    Vector3 local = rt.transform().localScale;
    // screen = parentOffset + parentScale * (pivot + local * (layout - pivot))
    out.scale = {parent.scale.x * local.x, parent.scale.y * local.y};
    out.offset = {parent.offset.x + parent.scale.x * px * (1 - local.x),
                  parent.offset.y + parent.scale.y * py * (1 - local.y)};
    return out;
}

}  // namespace

Rect RectTransform::GetScreenRect() const {
    if (GetComponent<Canvas>()) return ScreenFrame().layout;
    Frame f = ChildFrame(*this);
    float x0 = f.offset.x + f.scale.x * f.layout.x;
    float x1 = f.offset.x + f.scale.x * f.layout.xMax();
    float y0 = f.offset.y + f.scale.y * f.layout.y;
    float y1 = f.offset.y + f.scale.y * f.layout.yMax();
    // A negative scale mirrors the rect; it still covers the same pixels.
    return Rect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}

}  // namespace sk
