#include "platform/render/Culling.h"

#include <algorithm>
#include <cmath>

namespace iron {

ViewVolume::ViewVolume(const glm::mat4& m) {
    // The rows of the matrix: a clip-space plane x <= w is (row3 - row0) . p >= 0, and so on.
    const auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (glm::vec4& p : planes_) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
}

bool ViewVolume::touches(const glm::mat4& model) const {
    const glm::vec3 centre(model[3]);
    const glm::vec3 a(model[0]), b(model[1]), c(model[2]);
    for (const glm::vec4& p : planes_) {
        const glm::vec3 n(p);
        // How far the box reaches along the plane's normal from its centre.
        const float reach = 0.5f * (std::abs(glm::dot(n, a)) + std::abs(glm::dot(n, b)) + std::abs(glm::dot(n, c)));
        if (glm::dot(n, centre) + p.w < -reach) return false;
    }
    return true;
}

std::size_t cullInto(const ViewVolume& volume, const std::vector<MeshInstance>& in, std::size_t count,
                     std::vector<MeshInstance>& out) {
    const std::size_t before = out.size();
    count = std::min(count, in.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (volume.touches(in[i].model)) out.push_back(in[i]);
    }
    return out.size() - before;
}

}  // namespace iron
