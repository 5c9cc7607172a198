#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/WorldAnchor.h"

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

template <class T>
const T* Enabled(const GameObject& go) {
    const T* c = go.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

Rect SafeRect() {
    ScreenInsets in = Screen::safeAreaInsets();
    float w = float(Screen::width()), h = float(Screen::height());
    return Rect(in.left, in.bottom, w - in.left - in.right, h - in.bottom - in.top);
}

// What a canvas gives its children: the screen, or its safe area.
Frame CanvasFrame(const GameObject& canvasObject) {
    if (Enabled<SafeArea>(canvasObject)) return {SafeRect()};
    return {Rect(0, 0, float(Screen::width()), float(Screen::height()))};
}

// A screen rect in the layout space of a frame.
Rect ToLayout(const Frame& f, const Rect& screen) {
    auto axis = [](float v, float offset, float scale) {
        return std::fabs(scale) > 1e-6f ? (v - offset) / scale : v;
    };
    float x0 = axis(screen.x, f.offset.x, f.scale.x),
          x1 = axis(screen.xMax(), f.offset.x, f.scale.x);
    float y0 = axis(screen.y, f.offset.y, f.scale.y),
          y1 = axis(screen.yMax(), f.offset.y, f.scale.y);
    return Rect(std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
}

Frame ChildFrame(const RectTransform& rt);

// The frame an object's anchors refer to: its parent's (the canvas's, for an object
// right under one), or the safe area where the object asks for it.
Frame ParentFrame(const RectTransform& rt) {
    Frame parent;
    bool found = false;
    for (const Transform* p = rt.transform().parent(); p && !found; p = p->parent()) {
        const GameObject& go = p->gameObject();
        if (go.GetComponent<Canvas>()) {
            parent = CanvasFrame(go);
            found = true;
        } else if (auto* parentRect = go.GetComponent<RectTransform>()) {
            parent = ChildFrame(*parentRect);
            found = true;
        }
    }
    if (!found) parent = {Rect(0, 0, float(Screen::width()), float(Screen::height()))};
    if (Enabled<SafeArea>(rt.gameObject())) parent.layout = ToLayout(parent, SafeRect());
    return parent;
}

float CanvasScale(const RectTransform& rt) {
    const Canvas* canvas = rt.gameObject().GetComponentInParent<Canvas>();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

// The rect's size in layout space, from its anchors' span and its size delta.
Vector2 LaidOutSize(const RectTransform& rt, const Rect& area, float s) {
    return {area.width * (rt.anchorMax.x - rt.anchorMin.x) + rt.sizeDelta.x * s,
            area.height * (rt.anchorMax.y - rt.anchorMin.y) + rt.sizeDelta.y * s};
}

// The rect placed by its anchors in `area` (collapsed onto a pinned world point, for
// a world anchor).
Rect Anchored(const RectTransform& rt, const Frame& parent, float s) {
    const Rect& p = parent.layout;
    float ax0 = p.x + p.width * rt.anchorMin.x, ax1 = p.x + p.width * rt.anchorMax.x;
    float ay0 = p.y + p.height * rt.anchorMin.y, ay1 = p.y + p.height * rt.anchorMax.y;
    if (const auto* pin = Enabled<WorldAnchor>(rt.gameObject())) {
        if (auto point = pin->ScreenPoint()) {
            Rect at = ToLayout(parent, Rect(point->x, point->y, 0, 0));
            ax0 = ax1 = at.x;
            ay0 = ay1 = at.y;
        }
    }
    float w = (ax1 - ax0) + rt.sizeDelta.x * s;
    float h = (ay1 - ay0) + rt.sizeDelta.y * s;
    float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x * s;
    float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y * s;
    return Rect(px - w * rt.pivot.x, py - h * rt.pivot.y, w, h);
}

// The rect a vertical layout group gives its child `rt`, in the group's rect `area`.
Rect Stacked(const VerticalLayoutGroup& group, const RectTransform& rt, const Rect& area, float s) {
    std::vector<std::pair<const RectTransform*, Vector2>> stack;
    float total = 0;
    for (const Transform* child : group.transform().children()) {
        const GameObject& go = child->gameObject();
        const auto* childRect = go.GetComponent<RectTransform>();
        if (!childRect || !go.activeSelf()) continue;
        Vector2 size = LaidOutSize(*childRect, area, s);
        total += (stack.empty() ? 0 : group.spacing * s) + size.y;
        stack.emplace_back(childRect, size);
    }
    int column = int(group.childAlignment) % 3;  // left, centre, right
    int row = int(group.childAlignment) / 3;     // upper, middle, lower
    float left = area.x + group.paddingLeft * s;
    float right = area.xMax() - group.paddingRight * s;
    float top = area.yMax() - group.paddingTop * s;
    float bottom = area.y + group.paddingBottom * s;
    float y = row == 0 ? top : row == 2 ? bottom + total : (top + bottom + total) * 0.5f;
    for (const auto& [childRect, size] : stack) {
        if (childRect == &rt) {
            float x = column == 0   ? left
                      : column == 2 ? right - size.x
                                    : (left + right - size.x) * 0.5f;
            return Rect(x, y - size.y, size.x, size.y);
        }
        y -= size.y + group.spacing * s;
    }
    return Rect(left, top, 0, 0);  // not stacked: an inactive child
}

// The frame this object gives its children: its own unscaled layout rect, and the
// parent's map composed with this object's scale about its pivot.
Frame ChildFrame(const RectTransform& rt) {
    if (rt.GetComponent<Canvas>()) return CanvasFrame(rt.gameObject());
    Frame parent = ParentFrame(rt);
    float s = CanvasScale(rt);
    const Transform* up = rt.transform().parent();
    const VerticalLayoutGroup* group =
        up ? Enabled<VerticalLayoutGroup>(up->gameObject()) : nullptr;
    Rect r = group && rt.gameObject().activeSelf() ? Stacked(*group, rt, parent.layout, s)
                                                   : Anchored(rt, parent, s);
    float px = r.x + r.width * rt.pivot.x, py = r.y + r.height * rt.pivot.y;

    Frame out;
    out.layout = r;
    Vector3 local = rt.transform().localScale;
    // screen = parentOffset + parentScale * (pivot + local * (layout - pivot))
    out.scale = {parent.scale.x * local.x, parent.scale.y * local.y};
    out.offset = {parent.offset.x + parent.scale.x * px * (1 - local.x),
                  parent.offset.y + parent.scale.y * py * (1 - local.y)};
    return out;
}

}  // namespace

Rect RectTransform::GetScreenRect() const {
    if (GetComponent<Canvas>()) return Rect(0, 0, float(Screen::width()), float(Screen::height()));
    Frame f = ChildFrame(*this);
    float x0 = f.offset.x + f.scale.x * f.layout.x;
    float x1 = f.offset.x + f.scale.x * f.layout.xMax();
    float y0 = f.offset.y + f.scale.y * f.layout.y;
    float y1 = f.offset.y + f.scale.y * f.layout.yMax();
    // A negative scale mirrors the rect; it still covers the same pixels.
    return Rect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}

Vector2 RectTransform::ScreenScale() const {
    float s = CanvasScale(*this);
    if (GetComponent<Canvas>()) return {s, s};
    Frame f = ChildFrame(*this);
    return {s * std::fabs(f.scale.x), s * std::fabs(f.scale.y)};
}

}  // namespace sk
