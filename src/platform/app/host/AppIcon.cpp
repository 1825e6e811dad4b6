#include "platform/app/host/AppIcon.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace iron {

namespace {

// Coverage of a shape whose signed distance is `d` (pixels, negative inside): one pixel of
// smoothing, so the edges do not jag at small sizes.
float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

float roundedBox(glm::vec2 p, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A chevron pointing up: two thick strokes meeting at the top.
float chevron(glm::vec2 p, float width, float height, float thickness) {
    p.x = std::abs(p.x);
    const glm::vec2 a{0.0f, height * 0.5f}, b{width * 0.5f, -height * 0.5f};
    const glm::vec2 ab = b - a, ap = p - a;
    const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(ap - ab * t) - thickness * 0.5f;
}

}  // namespace

RgbaImage makeAppIcon(int size) {
    RgbaImage image;
    size = std::max(size, 8);
    image.width = size;
    image.height = size;
    image.pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    const float s = static_cast<float>(size);
    const glm::vec3 steelTop{0.36f, 0.42f, 0.50f}, steelBottom{0.12f, 0.15f, 0.20f};
    const glm::vec3 orange{1.0f, 0.55f, 0.10f}, visor{0.55f, 0.95f, 1.0f};

    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Centred, y up, in pixels.
            const glm::vec2 p{x + 0.5f - s * 0.5f, s * 0.5f - (y + 0.5f)};
            const float badge = cover(roundedBox(p, glm::vec2(s * 0.46f), s * 0.14f));
            if (badge <= 0.0f) continue;
            glm::vec3 c = glm::mix(steelBottom, steelTop, std::clamp(p.y / s + 0.5f, 0.0f, 1.0f));
            c = glm::mix(c, orange, cover(chevron(p - glm::vec2(0.0f, -s * 0.14f), s * 0.62f, s * 0.30f, s * 0.10f)));
            c = glm::mix(c, visor, cover(roundedBox(p - glm::vec2(0.0f, s * 0.18f), {s * 0.24f, s * 0.06f}, s * 0.05f)));
            // Row 0 is the bottom, as the image type keeps it.
            const std::size_t at = (static_cast<std::size_t>(size - 1 - y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            image.pixels[at + 0] = static_cast<std::uint8_t>(std::lround(c.r * 255.0f));
            image.pixels[at + 1] = static_cast<std::uint8_t>(std::lround(c.g * 255.0f));
            image.pixels[at + 2] = static_cast<std::uint8_t>(std::lround(c.b * 255.0f));
            image.pixels[at + 3] = static_cast<std::uint8_t>(std::lround(badge * 255.0f));
        }
    }
    return image;
}

}  // namespace iron
