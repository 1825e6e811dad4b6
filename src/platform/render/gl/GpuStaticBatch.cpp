#include "platform/render/gl/GpuStaticBatch.h"

#include <algorithm>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Culling.h"

namespace iron::gl {

namespace {
const void* offset(std::size_t bytes) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes)); }
}  // namespace

GpuStaticBatch::~GpuStaticBatch() { release(); }

void GpuStaticBatch::release() {
    if (indices_ != 0) glDeleteBuffers(1, &indices_);
    if (vertices_ != 0) glDeleteBuffers(1, &vertices_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    vao_ = vertices_ = indices_ = 0;
    uploaded_.reset();
}

void GpuStaticBatch::upload(StaticBatch& batch) {
    if (vao_ == 0) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertices_);
        glGenBuffers(1, &indices_);
    }
    glBindVertexArray(vao_);
    // Each CPU copy is dropped as soon as the GPU holds it, so the two copies of the whole never
    // stand side by side.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(StaticVertex)), batch.vertices.data(),
                 GL_STATIC_DRAW);
    std::vector<StaticVertex>().swap(batch.vertices);
    // The lit program's inputs: 0 position, 1 normal, 6 colour from the vertices (pointed at each
    // cell's first vertex as it is drawn); the model matrix (2-5) and emission (7) are left to
    // constant values, set at each draw.
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    for (GLuint column = 2; column < 6; ++column) glDisableVertexAttribArray(column);
    glEnableVertexAttribArray(6);
    glDisableVertexAttribArray(7);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices.size() * sizeof(std::uint16_t)), batch.indices.data(),
                 GL_STATIC_DRAW);
    std::vector<std::uint16_t>().swap(batch.indices);
    glBindVertexArray(0);
}

void GpuStaticBatch::pointAt(std::uint32_t firstVertex) {
    // No base vertex in GLES 3.0: the cell's 16-bit indices count from where the inputs start.
    const std::size_t base = static_cast<std::size_t>(firstVertex) * sizeof(StaticVertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StaticVertex), offset(base + offsetof(StaticVertex, position)));
    glVertexAttribPointer(1, 3, GL_BYTE, GL_TRUE, sizeof(StaticVertex), offset(base + offsetof(StaticVertex, normal)));
    glVertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(StaticVertex), offset(base + offsetof(StaticVertex, color)));
}

int GpuStaticBatch::draw(const std::shared_ptr<StaticBatch>& batch, const ViewVolume& view, const glm::vec3& eye, float range) {
    if (!batch || batch->cells.empty()) return 0;
    if (batch != uploaded_) {
        if (batch->vertices.empty()) {
            batch->geometryWanted = true;  // another renderer took it: built again for the next frame
            return 0;
        }
        upload(*batch);
        uploaded_ = batch;
    }
    order_.clear();
    for (std::size_t c = 0; c < batch->cells.size(); ++c) {
        const StaticCell& cell = batch->cells[c];
        const glm::vec3 centre = 0.5f * (cell.low + cell.high);
        const glm::mat4 box = glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::max(cell.high - cell.low, glm::vec3(1e-3f)));
        // By the box's nearest point: nearest first, so the depth test spares what they hide.
        const float distance = glm::distance(glm::clamp(eye, cell.low, cell.high), eye);
        if (distance > range || !view.touches(box)) continue;
        order_.push_back({distance, c});
    }
    if (order_.empty()) return 0;
    std::sort(order_.begin(), order_.end());
    glBindVertexArray(vao_);
    glVertexAttrib4f(2, 1, 0, 0, 0);
    glVertexAttrib4f(3, 0, 1, 0, 0);
    glVertexAttrib4f(4, 0, 0, 1, 0);
    glVertexAttrib4f(5, 0, 0, 0, 1);
    glVertexAttrib4f(7, 0, 0, 0, 0);
    glEnable(GL_CULL_FACE);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    int calls = 0;
    for (const auto& [distance, c] : order_) {
        const StaticCell& cell = batch->cells[c];
        const std::uint32_t count = distance <= 0.5f * range ? cell.indexCount : cell.coarseCount;
        if (count == 0) continue;
        pointAt(cell.firstVertex);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                       offset(static_cast<std::size_t>(cell.firstIndex) * sizeof(std::uint16_t)));
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace iron::gl
