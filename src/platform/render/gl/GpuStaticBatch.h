#pragma once
// The merged fixed detail (StaticBatch) on the GPU: uploaded once, its CPU copy dropped, then
// drawn through the lit program one call per cell that touches the view, nearest cells first.

#include <cstdint>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/StaticBatch.h"

namespace iron {
class ViewVolume;
}

namespace iron::gl {

class GpuStaticBatch {
public:
    GpuStaticBatch() = default;
    ~GpuStaticBatch();
    GpuStaticBatch(const GpuStaticBatch&) = delete;
    GpuStaticBatch& operator=(const GpuStaticBatch&) = delete;

    // Draws the cells of `batch` within `range` of `eye` that touch `view` with the bound lit
    // program (its per-instance inputs held at one unturned instance); uploads the batch first
    // when it is new. A cell within half of `range` draws every face, farther off its coarse
    // ones. Returns the draw calls made.
    int draw(const std::shared_ptr<StaticBatch>& batch, const ViewVolume& view, const glm::vec3& eye, float range);
    // Frees the GPU buffers (the next draw uploads again).
    void release();

private:
    void upload(StaticBatch& batch);
    // Points the vertex inputs of the bound array at a cell's first vertex.
    void pointAt(std::uint32_t firstVertex);

    std::shared_ptr<StaticBatch> uploaded_;  // kept so its cells stay with the buffers
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
    std::vector<std::pair<float, std::size_t>> order_;
};

}  // namespace iron::gl
