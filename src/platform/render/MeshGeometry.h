#pragma once
// The vertices of the procedural shapes. Every shape fits the unit box around the origin (the
// plane lies in it at y = 0), so a mesh renderer's `size` scales it to what it covers.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshRenderer.h"

namespace iron {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  // outward, unit length
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, wound so their normal faces out
};

// The unit shape; round shapes use `segments` steps around their axis.
MeshGeometry buildMesh(MeshShape shape, int segments = 16);

}  // namespace iron
