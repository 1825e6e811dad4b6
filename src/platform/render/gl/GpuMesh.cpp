/*
 * Keeps a shape's vertices and indices in buffers filled once, and its instances in another that
 * upload refills. The constructor records the attribute layout in a vertex array, so draw only has
 * to bind that. upload sets how many instances are available and draw takes the leading ones, so
 * one upload can serve several draws.
 */
#include "platform/render/gl/GpuMesh.h"

#include <algorithm>
#include <cstdint>

namespace iron::gl {

namespace {
const void* offset(std::size_t bytes) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes)); }
}  // namespace

GpuMesh::GpuMesh(const MeshGeometry& geometry) : indexCount_(static_cast<GLsizei>(geometry.indices.size())) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);

    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(MeshVertex)),
                 geometry.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
    // The vertex array remembers the index buffer's binding, so this has to happen while vao_ is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);

    // glVertexAttribPointer captures the buffer bound at the time, so the attributes set from here
    // on read from instances_.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // A mat4 attribute takes four locations, one per column: column 2 is location 4, 32 bytes into
    // model. The divisor of 1 moves each on once per instance instead of per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(2 + column);
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              offset(offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
        glVertexAttribDivisor(2 + column, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), offset(offsetof(MeshInstance, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), offset(offsetof(MeshInstance, emission)));
    glVertexAttribDivisor(7, 1);
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &instances_);
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::upload(const std::vector<MeshInstance>& instances) {
    uploaded_ = instances.size();
    // Old data stays in the buffer, but uploaded_ is now 0, so draw issues nothing.
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // A fresh store each time: the driver need not wait for the previous frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), instances.data(),
                 GL_STREAM_DRAW);
}

int GpuMesh::draw(std::size_t count) {
    // With 10 instances uploaded, a count of 25 draws 10.
    count = std::min(count, uploaded_);
    if (count == 0) return 0;
    glBindVertexArray(vao_);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    glBindVertexArray(0);
    return 1;
}

}  // namespace iron::gl
