#include "platform/backends/sdl/Meshes.h"

#include <algorithm>
#include <cmath>

namespace sk {

namespace {

constexpr int kSegments = 20;
constexpr int kRings = 10;

// Turns every triangle to face away from `inside`, so that builders need not care
// about winding.
void Orient(Mesh& m, Vector3 inside) {
    for (auto& t : m.triangles) {
        Vector3 a = m.vertices[size_t(t[0])], b = m.vertices[size_t(t[1])],
                c = m.vertices[size_t(t[2])];
        Vector3 n = Vector3::Cross(b - a, c - a);
        Vector3 centroid = (a + b + c) / 3.0f;
        if (Vector3::Dot(n, centroid - inside) < 0) std::swap(t[1], t[2]);
    }
}

int Add(Mesh& m, Vector3 v) {
    m.vertices.push_back(v);
    return int(m.vertices.size()) - 1;
}

void Quad(Mesh& m, int a, int b, int c, int d) {
    m.triangles.push_back({a, b, c});
    m.triangles.push_back({a, c, d});
}

Mesh BuildBox() {
    Mesh m;
    for (int i = 0; i < 8; ++i)
        Add(m, {i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    Quad(m, 0, 1, 3, 2);  // z-
    Quad(m, 4, 5, 7, 6);  // z+
    Quad(m, 0, 1, 5, 4);  // y-
    Quad(m, 2, 3, 7, 6);  // y+
    Quad(m, 0, 2, 6, 4);  // x-
    Quad(m, 1, 3, 7, 5);  // x+
    Orient(m, {});
    return m;
}

Mesh BuildCylinder() {
    Mesh m;
    int top = Add(m, {0, 0.5f, 0}), bottom = Add(m, {0, -0.5f, 0});
    int first = int(m.vertices.size());
    for (int i = 0; i < kSegments; ++i) {
        float a = 2 * kPi * float(i) / kSegments;
        float x = 0.5f * std::cos(a), z = 0.5f * std::sin(a);
        Add(m, {x, 0.5f, z});
        Add(m, {x, -0.5f, z});
    }
    for (int i = 0; i < kSegments; ++i) {
        int t0 = first + 2 * i, b0 = t0 + 1;
        int t1 = first + 2 * ((i + 1) % kSegments), b1 = t1 + 1;
        Quad(m, t0, t1, b1, b0);
        m.triangles.push_back({top, t0, t1});
        m.triangles.push_back({bottom, b0, b1});
    }
    Orient(m, {});
    return m;
}

// Rings from the pole at +y down to `lastRing` (kRings for a sphere, kRings / 2 for a dome).
Mesh BuildSphere(int lastRing) {
    Mesh m;
    int pole = Add(m, {0, 0.5f, 0});
    auto ringStart = [&](int r) { return 1 + (r - 1) * kSegments; };
    for (int r = 1; r <= std::min(lastRing, kRings - 1); ++r) {
        float phi = kPi * float(r) / kRings;
        for (int i = 0; i < kSegments; ++i) {
            float a = 2 * kPi * float(i) / kSegments;
            Add(m, {0.5f * std::sin(phi) * std::cos(a), 0.5f * std::cos(phi),
                    0.5f * std::sin(phi) * std::sin(a)});
        }
    }
    int rings = std::min(lastRing, kRings - 1);
    for (int i = 0; i < kSegments; ++i)
        m.triangles.push_back({pole, ringStart(1) + i, ringStart(1) + (i + 1) % kSegments});
    for (int r = 1; r < rings; ++r)
        for (int i = 0; i < kSegments; ++i) {
            int j = (i + 1) % kSegments;
            Quad(m, ringStart(r) + i, ringStart(r) + j, ringStart(r + 1) + j, ringStart(r + 1) + i);
        }
    if (lastRing >= kRings) {
        int south = Add(m, {0, -0.5f, 0});
        for (int i = 0; i < kSegments; ++i)
            m.triangles.push_back(
                {south, ringStart(rings) + i, ringStart(rings) + (i + 1) % kSegments});
    }
    Orient(m, {});
    return m;
}

}  // namespace

const Mesh& BoxMesh() {
    static const Mesh m = BuildBox();
    return m;
}

const Mesh& CylinderMesh() {
    static const Mesh m = BuildCylinder();
    return m;
}

const Mesh& SphereMesh() {
    static const Mesh m = BuildSphere(kRings);
    return m;
}

const Mesh& DomeMesh() {
    static const Mesh m = BuildSphere(kRings / 2);
    return m;
}

std::vector<MeshPart> PartsFor(VisualShape shape, Vector3 size) {
    switch (shape) {
        case VisualShape::Box:
            return {{&BoxMesh(), size, {}}};
        case VisualShape::Cylinder:
            return {{&CylinderMesh(), size, {}}};
        case VisualShape::Sphere:
            return {{&SphereMesh(), size, {}}};
        case VisualShape::Capsule: {
            float cap = std::min(0.5f * std::min(std::fabs(size.x), std::fabs(size.z)),
                                 0.5f * std::fabs(size.y));
            float body = std::fabs(size.y) - 2 * cap;
            float half = 0.5f * std::fabs(size.y) - cap;
            // The dome mesh reaches 0.5 up, so a y scale of 2 * cap makes it cap high.
            std::vector<MeshPart> parts{{&DomeMesh(), {size.x, 2 * cap, size.z}, {0, half, 0}},
                                        {&DomeMesh(), {size.x, -2 * cap, size.z}, {0, -half, 0}}};
            if (body > 1e-4f) parts.push_back({&CylinderMesh(), {size.x, body, size.z}, {}});
            return parts;
        }
    }
    return {};
}

}  // namespace sk
