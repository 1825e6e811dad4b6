#pragma once
// What one pass of the renderer can see. Every procedural shape fits the unit box around its
// origin, so an instance's model matrix gives its box in the world; a view-projection matrix
// (the camera's perspective, the light's box, the minimap's square) gives six planes, and an
// instance whose box lies wholly outside one of them is left out of that pass.

#include <array>
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/FrameScene.h"

namespace iron {

class ViewVolume {
public:
    // The volume a GL view-projection matrix maps into its clip cube (-w..w on every axis).
    explicit ViewVolume(const glm::mat4& viewProjection);

    // Whether any part of the unit box placed by `model` may be inside.
    bool touches(const glm::mat4& model) const;

private:
    std::array<glm::vec4, 6> planes_;  // xyz inward normal, w offset: inside where dot >= 0
};

// Appends to `out` the first `count` instances of `in` that touch `volume`, in their order (so
// far-to-near sorting and caster-first order survive); returns how many were appended.
std::size_t cullInto(const ViewVolume& volume, const std::vector<MeshInstance>& in, std::size_t count,
                     std::vector<MeshInstance>& out);

}  // namespace iron
