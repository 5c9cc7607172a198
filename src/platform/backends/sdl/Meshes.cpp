/*
 * Builds solid shapes as vertex and index lists from a mesh key. BuildMesh picks a builder, the
 * builder appends vertices through Add, Ring or Cap, joins them into triangles by index, and hands
 * the result to Orient as its last geometry step. Builders can therefore list corners in whichever
 * winding is handy, as long as the vertex normals point outwards. Vertices are duplicated where
 * two surfaces meet at a sharp edge, because a vertex carries a single normal.
 */
#include "platform/backends/sdl/Meshes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace sk {

namespace {

constexpr int kSegments = 16;
constexpr int kRings = 8;

// Returns the index of the new vertex, which stays valid as the list grows; a reference into the
// list would not.
uint32_t Add(MeshData& m, Vector3 p, Vector3 n) {
    m.vertices.push_back({p, n});
    return uint32_t(m.vertices.size() - 1);
}

// Winds each triangle so that it faces along its vertices' normals.
void Orient(MeshData& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                   &c = m.vertices[m.indices[i + 2]];
        // The cross product is zero for a triangle without area, such as those at a sphere's
        // poles, so such a triangle keeps its order.
        Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
        if (Vector3::Dot(n, a.normal + b.normal + c.normal) < 0)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// Splits the quad along a-c, so the corners must come in order around its edge, in either
// direction.
void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

MeshData BuildBox() {
    MeshData m;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n;
            (&n.x)[axis] = side;
            // The two axes that span the face: for axis 1 (y) they are u = 2 (z) and v = 0 (x).
            // Indexing from &n.x relies on x, y and z lying next to each other as floats.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            uint32_t first = uint32_t(m.vertices.size());
            for (int k = 0; k < 4; ++k) {
                // The normal times 0.5 is the face's centre, and k then walks the corners (-,-),
                // (+,-), (+,+), (-,+), the order around the edge that Quad needs.
                Vector3 p = n * 0.5f;
                (&p.x)[u] = (k == 1 || k == 2) ? 0.5f : -0.5f;
                (&p.x)[v] = k >= 2 ? 0.5f : -0.5f;
                Add(m, p, n);
            }
            Quad(m, first, first + 1, first + 2, first + 3);
        }
    Orient(m);
    return m;
}

// A ring of vertices around the y axis at height y, radius r, with normals from
// `normal(angle)`.
template <class NormalFn>
uint32_t Ring(MeshData& m, float y, float rx, float rz, NormalFn normal) {
    uint32_t first = uint32_t(m.vertices.size());
    // Runs to kSegments inclusive: the 17th vertex repeats the first one's place, so Band and Cap
    // can use i + 1 without wrapping round.
    for (int i = 0; i <= kSegments; ++i) {
        float a = 2 * kPi * float(i) / kSegments;
        Add(m, {rx * std::cos(a), y, rz * std::sin(a)}, normal(a));
    }
    return first;
}

// Both arguments are first indices returned by Ring; the last quad reads lower + 16 and upper +
// 16.
void Band(MeshData& m, uint32_t lower, uint32_t upper) {
    for (uint32_t i = 0; i < uint32_t(kSegments); ++i)
        Quad(m, lower + i, lower + i + 1, upper + i + 1, upper + i);
}

void Cap(MeshData& m, float y, float rx, float rz, float ny) {
    // The cap gets a ring of its own instead of sharing the side's, since its normals point
    // straight up or down.
    uint32_t centre = Add(m, {0, y, 0}, {0, ny, 0});
    uint32_t ring = Ring(m, y, rx, rz, [ny](float) { return Vector3{0, ny, 0}; });
    for (uint32_t i = 0; i < uint32_t(kSegments); ++i)
        m.indices.insert(m.indices.end(), {centre, ring + i, ring + i + 1});
}

MeshData BuildCylinder() {
    MeshData m;
    auto side = [](float a) { return Vector3{std::cos(a), 0, std::sin(a)}; };
    // The two Ring calls may run in either order; each returns its own first index, so the band
    // joins the right vertices regardless.
    Band(m, Ring(m, -0.5f, 0.5f, 0.5f, side), Ring(m, 0.5f, 0.5f, 0.5f, side));
    Cap(m, 0.5f, 0.5f, 0.5f, 1);
    Cap(m, -0.5f, 0.5f, 0.5f, -1);
    Orient(m);
    return m;
}

MeshData BuildCone() {
    MeshData m;
    // The slant of a cone of radius 0.5 and height 1.
    float ny = 0.5f / std::sqrt(1.25f), nr = 1 / std::sqrt(1.25f);
    auto side = [=](float a) { return Vector3{nr * std::cos(a), ny, nr * std::sin(a)}; };
    uint32_t base = Ring(m, -0.5f, 0.5f, 0.5f, side);
    // The tip is a whole ring of radius 0: 17 vertices in one place, with normals that differ by
    // angle so that each side is shaded by its own direction.
    uint32_t tip = Ring(m, 0.5f, 0.0f, 0.0f, side);
    for (uint32_t i = 0; i < uint32_t(kSegments); ++i)
        m.indices.insert(m.indices.end(), {base + i, base + i + 1, tip + i});
    Cap(m, -0.5f, 0.5f, 0.5f, -1);
    Orient(m);
    return m;
}

// A sphere (or capsule) of radii rx, rz and cap height ry, its upper half raised by
// `half` and its lower half lowered by it.
MeshData BuildRounded(float rx, float ry, float rz, float half) {
    MeshData m;
    std::vector<uint32_t> rings;
    for (int r = 0; r <= kRings; ++r) {
        float phi = kPi * float(r) / kRings;
        float sy = std::cos(phi), sr = std::sin(phi);
        auto normal = [&](float a) {
            // The normal of an ellipsoid is the position divided by the squared radii, which
            // leaves one division by each radius here. The lower bound avoids dividing by zero for
            // a flat shape.
            Vector3 n{sr * std::cos(a) / std::max(rx, 1e-6f), sy / std::max(ry, 1e-6f),
                      sr * std::sin(a) / std::max(rz, 1e-6f)};
            return n.normalized();
        };
        // Needs an even kRings, so that a ring falls exactly on the equator. With half = 0 both
        // equator rings coincide and the band between them has no area.
        if (r == kRings / 2) {
            // The equator twice: the straight band of a capsule lies between.
            rings.push_back(Ring(m, half, rx * sr, rz * sr, normal));
            rings.push_back(Ring(m, -half, rx * sr, rz * sr, normal));
            continue;
        }
        float y = ry * sy + (r < kRings / 2 ? half : -half);
        rings.push_back(Ring(m, y, rx * sr, rz * sr, normal));
    }
    // Rings run from the top down, so the later one is the lower.
    for (size_t i = 0; i + 1 < rings.size(); ++i) Band(m, rings[i + 1], rings[i]);
    Orient(m);
    return m;
}

MeshData BuildCapsule(Vector3 size) {
    float rx = 0.5f * size.x, rz = 0.5f * size.z;
    // The caps take at most half the height. Size (1, 2, 1) gives cap 0.5 and half 0.5, a total
    // height of 2; size (1, 0.5, 1) gives cap 0.25 and half 0, a flattened ball.
    float cap = std::min(0.5f * std::min(size.x, size.z), 0.5f * size.y);
    return BuildRounded(rx, cap, rz, std::max(0.0f, 0.5f * size.y - cap));
}

// Coordinates along one side of a rounded box face, from -h to h, dense in the
// rounded strips so that each strip's arc is cut into even steps.
std::vector<float> RoundedAxis(float h, float r) {
    constexpr int kSteps = 2;
    // For h = 0.5 and r = 0.1 the values are about -0.5, -0.441, -0.4, 0.4, 0.441 and 0.5. The
    // tangent makes the steps even in angle, 22.5 degrees apart as seen from the strip's inner
    // edge.
    std::vector<float> out;
    for (int k = 0; k <= kSteps; ++k)
        out.push_back(-h + r - r * std::tan(0.25f * kPi * float(kSteps - k) / kSteps));
    for (int k = kSteps; k >= 0; --k)
        out.push_back(h - r + r * std::tan(0.25f * kPi * float(kSteps - k) / kSteps));
    return out;
}

MeshData BuildRoundedBox(Vector3 size, float radius) {
    Vector3 h = size * 0.5f;
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    // Without a radius there would be no offset to normalise below, so a plain box is scaled
    // instead; its normals lie along the axes and keep their direction.
    if (r <= 1e-5f) {
        MeshData box = BuildBox();
        for (auto& v : box.vertices) v.position = Vector3::Scale(v.position, size);
        return box;
    }
    MeshData m;
    Vector3 inner = h - Vector3(r, r, r);
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::vector<float> us = RoundedAxis((&h.x)[u], r), vs = RoundedAxis((&h.x)[v], r);
            uint32_t first = uint32_t(m.vertices.size());
            for (float cv : vs)
                for (float cu : us) {
                    Vector3 p;
                    (&p.x)[axis] = side * (&h.x)[axis];
                    (&p.x)[u] = cu;
                    (&p.x)[v] = cv;
                    // The nearest point of the inner box. Along `axis` p lies r outside it, so p -
                    // core has a length of at least r and can be normalised. Moving r from core
                    // along that direction rounds the edges and corners, while points of the flat
                    // middle stay where they are.
                    Vector3 core{std::clamp(p.x, -inner.x, inner.x),
                                 std::clamp(p.y, -inner.y, inner.y),
                                 std::clamp(p.z, -inner.z, inner.z)};
                    Vector3 n = (p - core).normalized();
                    Add(m, core + n * r, n);
                }
            uint32_t stride = uint32_t(us.size());
            for (uint32_t j = 0; j + 1 < uint32_t(vs.size()); ++j)
                for (uint32_t i = 0; i + 1 < stride; ++i) {
                    uint32_t a = first + j * stride + i;
                    Quad(m, a, a + 1, a + stride + 1, a + stride);
                }
        }
    Orient(m);
    return m;
}

MeshData BuildPlane() {
    MeshData m;
    Vector3 up = Vector3::up();
    Quad(m, Add(m, {-0.5f, 0, -0.5f}, up), Add(m, {0.5f, 0, -0.5f}, up),
         Add(m, {0.5f, 0, 0.5f}, up), Add(m, {-0.5f, 0, 0.5f}, up));
    Orient(m);
    return m;
}

}  // namespace

// The shapes built without arguments from the key ignore its size and radius.
MeshData BuildMesh(const MeshKey& key) {
    switch (key.shape) {
        case VisualShape::Box:
            return BuildBox();
        case VisualShape::Cylinder:
            return BuildCylinder();
        case VisualShape::Sphere:
            return BuildRounded(0.5f, 0.5f, 0.5f, 0);
        case VisualShape::Cone:
            return BuildCone();
        case VisualShape::Plane:
            return BuildPlane();
        case VisualShape::Capsule:
            return BuildCapsule(key.size);
        case VisualShape::RoundedBox:
            return BuildRoundedBox(key.size, key.radius);
    }
    // Reached when the value matches none of the cases.
    return BuildBox();
}

// Mixes the fields in a fixed order, so swapped sizes such as (1, 2, 1) and (2, 1, 1) feed the
// hash differently. The multiplication may wrap, which is well defined for size_t.
size_t MeshKeyHash::operator()(const MeshKey& k) const {
    size_t h = std::hash<int>()(int(k.shape));
    for (float f : {k.size.x, k.size.y, k.size.z, k.radius})
        h = h * 1000003u ^ std::hash<float>()(f);
    return h;
}

}  // namespace sk
