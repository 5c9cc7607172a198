/*
 * Records UI into layers and composes the 2D maps that place it. Triangles share one point array
 * per layer, and each command marks its range there; a text command carries its own label. Input
 * that would show nothing adds no command.
 */
#include "platform/draw/DrawList.h"

#include <cmath>

namespace sk {

Affine2 Affine2::operator*(const Affine2& o) const {
    Affine2 r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // o's offset goes through this map's linear part: scaling by 2 after a move of 3 gives tx = 6.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine2 Affine2::Rotation(float degrees, Vector2 pivot) {
    // Tiny angles give the exact identity, so IsTranslation() holds.
    if (std::fabs(degrees) < 1e-3f) return {};
    float s = std::sin(degrees * kDeg2Rad), co = std::cos(degrees * kDeg2Rad);
    Affine2 r;
    r.a = co;
    r.b = s;
    r.c = -s;
    r.d = co;
    // The offset keeps the pivot fixed: 90 degrees about (1, 0) gives tx = 1, ty = -1, which maps
    // (1, 0) to itself.
    r.tx = pivot.x - (co * pivot.x - s * pivot.y);
    r.ty = pivot.y - (s * pivot.x + co * pivot.y);
    return r;
}

void UiLayer::AddTriangles(const std::vector<Vector2>& triangles, Color color) {
    if (triangles.size() < 3 || color.a <= 0) return;
    UiCommand cmd;
    cmd.kind = UiCommand::Kind::Triangles;
    cmd.color = color;
    cmd.first = uint32_t(points.size());
    // Drops an incomplete last triangle: 7 points give 6.
    cmd.count = uint32_t(triangles.size() / 3 * 3);
    points.insert(points.end(), triangles.begin(), triangles.begin() + cmd.count);
    commands.push_back(std::move(cmd));
}

void UiLayer::AddText(TextLabel label, Rect box, int column, int row, Color color, Affine2 place) {
    if (label.text.empty() || color.a <= 0 || label.pixels < 1) return;
    UiCommand cmd;
    cmd.kind = UiCommand::Kind::Text;
    cmd.color = color;
    cmd.label = std::move(label);
    cmd.box = box;
    cmd.column = column;
    cmd.row = row;
    cmd.place = place;
    commands.push_back(std::move(cmd));
}

void DrawList::Clear() {
    hasCamera = false;
    lights = {};
    meshes.clear();
    worldUi.clear();
    screenUi.points.clear();
    screenUi.commands.clear();
}

}  // namespace sk
