#include "platform/render/RgbaImage.h"

#include <cerrno>
#include <cstring>

#include <stb_image_write.h>

namespace iron {

glm::u8vec4 RgbaImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

bool writePng(const RgbaImage& image, const std::string& path, std::string* error) {
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != row * static_cast<std::size_t>(image.height)) {
        if (error) *error = "empty or malformed image";
        return false;
    }
    // Image files keep the top row first; the frame was read bottom row first.
    std::vector<std::uint8_t> flipped(image.pixels.size());
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &image.pixels[static_cast<std::size_t>(image.height - 1 - y) * row], row);
    }
    errno = 0;
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, flipped.data(), static_cast<int>(row)) == 0) {
        if (error) *error = std::string("cannot write ") + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

}  // namespace iron
