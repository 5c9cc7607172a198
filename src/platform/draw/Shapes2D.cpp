/*
 * Turns a sprite shape in a rect into a clockwise outline around a centre, and that outline into
 * triangles for drawing. A full fill is a fan from the centre. Horizontal and vertical fills cut
 * that fan with one straight line, while the radial fill casts rays from the centre and joins
 * their exit points. The functions keep no state between calls, and the fan and the radial fill
 * both depend on the outline's centre seeing its whole edge.
 */
#include "platform/draw/Shapes2D.h"

#include <algorithm>
#include <cmath>

namespace sk {

namespace {

constexpr int kCircleSegments = 48;
constexpr int kCornerSegments = 8;

// Clockwise in y-up space means decreasing angle.
void AddArc(std::vector<Vector2>& out, Vector2 c, float rx, float ry, float fromDeg, float toDeg,
            int segments) {
    // Both ends are included, so an arc adds `segments` + 1 points.
    for (int i = 0; i <= segments; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * float(i) / float(segments)) * kDeg2Rad;
        out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Where the ray from `origin` along `dir` leaves the outline: the farthest crossing.
Vector2 RayExit(const ShapeOutline& outline, Vector2 origin, Vector2 dir) {
    // Solves origin + dir * t = a + e * u for each edge. If no edge is crossed, `best` stays 0 and
    // the origin itself comes back.
    float best = 0;
    const auto& p = outline.points;
    for (size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[i], b = p[(i + 1) % p.size()];
        Vector2 e = b - a;
        float denom = Cross(dir, e);
        // An edge parallel to the ray has no single crossing, and dividing by its near-zero cross
        // product would blow up.
        if (std::fabs(denom) < 1e-9f) continue;
        Vector2 ao = a - origin;
        float t = Cross(ao, e) / denom;    // along the ray
        float u = Cross(ao, dir) / denom;  // along the edge
        // The slack on `u` keeps a ray through a corner from slipping between the two edges that
        // meet there.
        if (t >= 0 && u >= -1e-4f && u <= 1 + 1e-4f) best = std::max(best, t);
    }
    return origin + dir * best;
}

}  // namespace

ShapeOutline OutlineOf(SpriteShape shape, const Rect& r, float cornerRadius) {
    ShapeOutline out;
    out.center = r.center();
    Vector2 c = out.center;
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    auto& p = out.points;
    switch (shape) {
        case SpriteShape::Circle:
            // Separate half-extents make this an ellipse when the rect is not square.
            AddArc(p, c, hw, hh, 90, 90 - 360, kCircleSegments);
            // The full turn ends where it began; the last point goes because users of the outline
            // close it themselves by wrapping the index.
            p.pop_back();
            break;
        case SpriteShape::RoundedRect:
        case SpriteShape::Icon: {
            float rad = std::clamp(cornerRadius, 0.0f, std::min(hw, hh));
            // Under half a pixel the corners are drawn square, with 4 points instead of 36.
            if (rad < 0.5f) {
                p = {{r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}, {r.x, r.y}};
                break;
            }
            // Corners follow clockwise from the top right. The straight sides need no points of
            // their own: each is the join between one arc's end and the next arc's start.
            AddArc(p, {r.xMax() - rad, r.yMax() - rad}, rad, rad, 90, 0, kCornerSegments);
            AddArc(p, {r.xMax() - rad, r.y + rad}, rad, rad, 0, -90, kCornerSegments);
            AddArc(p, {r.x + rad, r.y + rad}, rad, rad, -90, -180, kCornerSegments);
            AddArc(p, {r.x + rad, r.yMax() - rad}, rad, rad, 180, 90, kCornerSegments);
            break;
        }
        case SpriteShape::Star:
            // Ten corners, alternating outer and inner, starting at the top.
            for (int i = 0; i < 10; ++i) {
                float a = (90 - 36.0f * float(i)) * kDeg2Rad;
                float k = i % 2 == 0 ? 1.0f : 0.42f;
                p.push_back({c.x + hw * k * std::cos(a), c.y + hh * k * std::sin(a)});
            }
            // The centre of a star's bounding box is its centre too.
            break;
        case SpriteShape::Arrow: {
            // A head over the upper half, a shaft half as wide below it. Fans from a
            // centre on the shaft's axis reach every edge.
            float shaft = hw * 0.45f;
            float neck = r.y + r.height * 0.5f;
            p = {{c.x, r.yMax()},    {r.xMax(), neck},    {c.x + shaft, neck}, {c.x + shaft, r.y},
                 {c.x - shaft, r.y}, {c.x - shaft, neck}, {r.x, neck}};
            // The two underside edges of the head lie level with this centre, so their fan
            // triangles have no area.
            out.center = {c.x, neck};
            break;
        }
        case SpriteShape::Rect:
        default:
            p = {{r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}, {r.x, r.y}};
            break;
    }
    return out;
}

std::vector<Vector2> FanTriangles(const ShapeOutline& outline) {
    std::vector<Vector2> tris;
    const auto& p = outline.points;
    if (p.size() < 2) return tris;
    tris.reserve(p.size() * 3);
    for (size_t i = 0; i < p.size(); ++i) {
        tris.push_back(outline.center);
        tris.push_back(p[i]);
        tris.push_back(p[(i + 1) % p.size()]);
    }
    return tris;
}

std::vector<Vector2> ClipTriangles(const std::vector<Vector2>& triangles, Vector2 normal,
                                   float offset) {
    std::vector<Vector2> out;
    auto side = [&](Vector2 q) { return normal.x * q.x + normal.y * q.y - offset; };
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        // One line cuts a triangle into at most four corners: two kept ones and two crossings.
        Vector2 poly[4];
        int n = 0;
        for (int i = 0; i < 3; ++i) {
            Vector2 a = triangles[t + i], b = triangles[t + (i + 1) % 3];
            float da = side(a), db = side(b);
            if (da <= 0) poly[n++] = a;
            if ((da <= 0) != (db <= 0)) {
                // The ends lie on different sides, so the divisor is never zero. With da = -1 and
                // db = 3, k is 0.25, a quarter of the way from a to b.
                float k = da / (da - db);
                poly[n++] = a + (b - a) * k;
            }
        }
        // Fans the kept polygon from its first corner: four corners give two triangles, none give
        // nothing.
        for (int i = 1; i + 1 < n; ++i) {
            out.push_back(poly[0]);
            out.push_back(poly[i]);
            out.push_back(poly[i + 1]);
        }
    }
    return out;
}

std::vector<Vector2> FilledTriangles(const ShapeOutline& outline, const Rect& bounds,
                                     FillMethod method, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (method == FillMethod::None || amount >= 1.0f) return FanTriangles(outline);
    if (amount <= 0.0f) return {};
    switch (method) {
        case FillMethod::Horizontal:
            // The cut is measured on `bounds`, not on the outline: x = 10, width 200 and amount
            // 0.25 keep what lies at x <= 60.
            return ClipTriangles(FanTriangles(outline), {1, 0}, bounds.x + bounds.width * amount);
        case FillMethod::Vertical:
            return ClipTriangles(FanTriangles(outline), {0, 1}, bounds.y + bounds.height * amount);
        case FillMethod::Radial360: {
            // Rays from the centre, clockwise from straight up, at the
            // sector's two edges and at every outline corner in between.
            Vector2 c = outline.center;
            float sweep = amount * 2 * kPi;
            std::vector<float> angles{0.0f};
            for (Vector2 q : outline.points) {
                // Passing x before y makes the angle 0 straight up and growing clockwise; a point
                // directly to the right gives a quarter turn.
                float a = std::atan2(q.x - c.x, q.y - c.y);
                if (a < 0) a += 2 * kPi;
                // Both limits are strict because 0 is already in the list and `sweep` is added as
                // the last ray.
                if (a > 0 && a < sweep) angles.push_back(a);
            }
            std::sort(angles.begin(), angles.end());
            // Enough steps that a curved edge between corners stays curved.
            std::vector<float> rays;
            for (size_t i = 0; i < angles.size(); ++i) {
                float next = i + 1 < angles.size() ? angles[i + 1] : sweep;
                // A step spans at most 1/64 of a turn, so a gap of a tenth of a turn takes 7
                // steps. The minimum of 1 also covers corners at equal angles, whose gap is zero.
                int steps = std::max(1, int(std::ceil((next - angles[i]) / (2 * kPi / 64))));
                for (int s = 0; s < steps; ++s)
                    rays.push_back(angles[i] + (next - angles[i]) * float(s) / float(steps));
            }
            rays.push_back(sweep);
            std::vector<Vector2> tris;
            // Sine for x and cosine for y match the clockwise-from-up angles above.
            Vector2 prev = RayExit(outline, c, {std::sin(rays[0]), std::cos(rays[0])});
            for (size_t i = 1; i < rays.size(); ++i) {
                Vector2 q = RayExit(outline, c, {std::sin(rays[i]), std::cos(rays[i])});
                tris.push_back(c);
                tris.push_back(prev);
                tris.push_back(q);
                prev = q;
            }
            return tris;
        }
        case FillMethod::None:
            break;
    }
    return FanTriangles(outline);
}

void RotatePoints(std::vector<Vector2>& points, Vector2 pivot, float degrees) {
    // A negligible turn leaves the points exactly as they were, free of rounding.
    if (std::fabs(degrees) < 1e-3f) return;
    float s = std::sin(degrees * kDeg2Rad), co = std::cos(degrees * kDeg2Rad);
    for (Vector2& q : points) {
        Vector2 d = q - pivot;
        // Built from the offset `d`, not from `q`, so the new y does not use an x already turned.
        // At 90 degrees an offset of (1, 0) becomes (0, 1).
        q = {pivot.x + d.x * co - d.y * s, pivot.y + d.x * s + d.y * co};
    }
}

}  // namespace sk
