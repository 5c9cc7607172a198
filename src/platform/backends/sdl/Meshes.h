// The solid shapes scene objects are drawn with, built once: unit meshes and how a
// Visual's shape and size are made of them.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Visual.h"

namespace sk {

// Triangles wound so that Cross(b - a, c - a) points out of the shape.
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<std::array<int, 3>> triangles;
};

// Box, cylinder (axis y) and sphere filling the cube from -0.5 to 0.5; the dome is
// the upper half of that sphere (y from 0 to 0.5), open at the bottom.
const Mesh& BoxMesh();
const Mesh& CylinderMesh();
const Mesh& SphereMesh();
const Mesh& DomeMesh();

// One mesh placed in a Visual's local space: scaled, optionally mirrored in y, then
// moved.
struct MeshPart {
    const Mesh* mesh;
    Vector3 scale;
    Vector3 offset;
};

// The parts that draw `shape` at `size` about the origin. A capsule is a cylinder
// with domes whose height is half its narrower width (less when it is short).
std::vector<MeshPart> PartsFor(VisualShape shape, Vector3 size);

}  // namespace sk
