// The solid shapes scene objects are drawn with: vertices with normals and
// triangles for a mesh key, built once per key by the renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/draw/DrawList.h"

namespace sk {

// Triangles wound so that Cross(b - a, c - a) points out of the shape.
struct MeshData {
    struct Vertex {
        Vector3 position;
        Vector3 normal;
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

// Shapes that scale freely fill the cube from -0.5 to 0.5 (the plane lies at y = 0,
// facing up); a capsule and a rounded box fill the box of their key's size.
MeshData BuildMesh(const MeshKey& key);

struct MeshKeyHash {
    size_t operator()(const MeshKey& k) const;
};

}  // namespace sk
