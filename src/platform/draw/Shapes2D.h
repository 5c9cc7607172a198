// Flat shapes for UI drawing: the outlines of sprite shapes in a screen rect, cut
// into triangles, and the partial fills of images. Screen pixels, origin at the
// bottom-left, y up.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace sk {

// A closed outline, clockwise, around a centre from which every point of its edge
// can be seen; fans from the centre therefore cover it exactly.
struct ShapeOutline {
    Vector2 center;
    std::vector<Vector2> points;
};

// The outline of `shape` filling `rect`. Rounded corners use `cornerRadius` pixels
// (held within half the shorter side). An arrow points up; a star has five points.
ShapeOutline OutlineOf(SpriteShape shape, const Rect& rect, float cornerRadius);

// Triangles, three points each, that cover the outline.
std::vector<Vector2> FanTriangles(const ShapeOutline& outline);

// The part of `triangles` on the side of the line where Dot(normal, p) <= offset, as
// triangles again.
std::vector<Vector2> ClipTriangles(const std::vector<Vector2>& triangles, Vector2 normal,
                                   float offset);

// What an image with this fill shows of the outline, as triangles: Horizontal grows
// from the left edge, Vertical from the bottom, Radial360 clockwise from twelve
// o'clock. `amount` is within 0..1.
std::vector<Vector2> FilledTriangles(const ShapeOutline& outline, const Rect& bounds,
                                     FillMethod method, float amount);

// Turns every point by `degrees` (counter-clockwise in y-up space) about `pivot`.
void RotatePoints(std::vector<Vector2>& points, Vector2 pivot, float degrees);

}  // namespace sk
