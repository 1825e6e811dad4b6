#pragma once
// One procedural shape on the GPU with a stream of per-instance data, so every instance of the
// shape is one draw call.

#include <vector>

#include <epoxy/gl.h>

#include "platform/render/FrameScene.h"
#include "platform/render/MeshGeometry.h"

namespace iron::gl {

class GpuMesh {
public:
    explicit GpuMesh(const MeshGeometry& geometry);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the instance data (once per list per frame; several passes draw from it).
    void upload(const std::vector<MeshInstance>& instances);
    // Draws the first `count` uploaded instances; returns the draw calls made (0 or 1).
    int draw(std::size_t count);

private:
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0, instances_ = 0;
    GLsizei indexCount_ = 0;
    std::size_t uploaded_ = 0;
};

}  // namespace iron::gl
