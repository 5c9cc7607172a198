/*
 * Tests an oriented box against a ray and against another box. The ray is turned into the box's
 * own frame, where each axis gives a pair of parallel planes to clip against. Two boxes are
 * projected on up to fifteen axes, and one axis with a gap is enough to part them. Both tests take
 * half extents by absolute value.
 */
#include "platform/physics/OrientedBox.h"

#include <cmath>
#include <limits>

namespace sk {

namespace {

float Coord(Vector3 v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

Vector3 Axis(int i) {
    return i == 0 ? Vector3::right() : i == 1 ? Vector3::up() : Vector3::forward();
}

}  // namespace

bool OrientedBox::Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                          Vector3& normal) const {
    // Slabs in the box's own frame; the rotation keeps lengths, so distances along
    // the local ray are world distances.
    Quaternion toLocal = rotation.Inverse();
    Vector3 o = toLocal * (origin - center);
    Vector3 d = toLocal * direction;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0;
    for (int i = 0; i < 3; ++i) {
        float oi = Coord(o, i), di = Coord(d, i), hi = std::fabs(Coord(halfExtents, i));
        // A ray parallel to this pair of planes never crosses them: it misses if it starts
        // outside, and otherwise the axis sets no bound. This also keeps the divisions below away
        // from zero.
        if (std::fabs(di) < 1e-12f) {
            if (oi < -hi || oi > hi) return false;
            continue;
        }
        float t1 = (-hi - oi) / di;
        float t2 = (hi - oi) / di;
        // Entering through the face that looks back along the ray.
        float sign = di > 0 ? -1.0f : 1.0f;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
            nearSign = sign;
        }
        if (t2 < tFar) tFar = t2;
        // With half extents 1, origin (-5, 0, 0) and direction +x, the x axis gives 4 and 6 and
        // the other two set no bound, so the hit is at 4 with local normal -x.
        if (tNear > tFar) return false;
    }
    // A negative tNear means the ray starts inside the box or has it behind. Starting exactly on
    // the entry face gives 0 and is a hit. nearAxis is still -1 if every axis was skipped as
    // parallel.
    if (nearAxis < 0 || tNear < 0 || tNear > maxDistance) return false;
    distance = tNear;
    normal = rotation * (Axis(nearAxis) * nearSign);
    return true;
}

bool OrientedBox::Overlap(const OrientedBox& a, const OrientedBox& b) {
    // Guards the cross-product axes of nearly parallel edges against round-off.
    constexpr float kEpsilon = 1e-6f;
    Vector3 axesA[3], axesB[3];
    for (int i = 0; i < 3; ++i) {
        axesA[i] = a.rotation * Axis(i);
        axesB[i] = b.rotation * Axis(i);
    }
    float ea[3], eb[3];
    for (int i = 0; i < 3; ++i) {
        ea[i] = std::fabs(Coord(a.halfExtents, i));
        eb[i] = std::fabs(Coord(b.halfExtents, i));
    }
    // r[i][j] is the cosine between axis i of a and axis j of b. With it, the tests below need no
    // further world-space vectors.
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(axesA[i], axesB[j]);
            absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
        }
    Vector3 between = b.center - a.center;
    float t[3] = {Vector3::Dot(between, axesA[0]), Vector3::Dot(between, axesA[1]),
                  Vector3::Dot(between, axesA[2])};

    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // The comparison is strict, so boxes that just touch are not parted.
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // The offset between centres, known along a's axes, is carried over to axis j of b.
        float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + eb[j]) return false;
    }
    // Axes A_i x B_j.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            // The cross product is not normalised: offset and radii are all scaled by its length,
            // so the comparison still holds.
            float tt = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tt) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace sk
