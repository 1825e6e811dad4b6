#pragma once
// Pixels read back from a frame, and writing them as PNG.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Checked.h"

namespace iron {

// 8-bit RGBA pixels, bottom row first (as GL reads them), so at(x, y) takes the same pixel
// coordinates as Camera::worldToScreen.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    glm::u8vec4 at(int x, int y) const;
    // The colour at (x, y) as floats in [0, 1].
    glm::vec3 color(int x, int y) const { return glm::vec3(glm::vec4(at(x, y)) / 255.0f); }
};

// Writes the image as a PNG (top row first, as image files keep it); fails when the file cannot
// be written.
Checked<void> writePng(const RgbaImage& image, const std::string& path);

}  // namespace iron
