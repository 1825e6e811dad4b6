#include "platform/render/RgbaImage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <stb_image_write.h>

namespace iron {

glm::u8vec4 RgbaImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

Checked<void> writePng(const RgbaImage& image, const std::string& path) {
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != row * static_cast<std::size_t>(image.height)) {
        return fail("empty or malformed image");
    }
    // Image files keep the top row first; the frame was read bottom row first.
    std::vector<std::uint8_t> flipped(image.pixels.size());
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &image.pixels[static_cast<std::size_t>(image.height - 1 - y) * row], row);
    }
    // Encoded in memory, then written by us: a full disk shows in fwrite or fclose, which the
    // encoder's own file writing never looks at (a 0-byte PNG would pass for a screenshot).
    std::vector<std::uint8_t> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, image.width, image.height, 4, flipped.data(), static_cast<int>(row)) == 0) {
        return fail("cannot encode " + path);
    }
    const auto cannotWrite = [&](int err) { return fail("cannot write " + path + ": " + std::strerror(err)); };
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return cannotWrite(errno);
    errno = 0;
    const bool wrote = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    int err = errno;
    const bool closed = std::fclose(file) == 0;
    if (wrote && closed) return {};
    if (wrote) err = errno;
    // Never leave a cut-off PNG behind to be taken for the shot.
    std::remove(path.c_str());
    return cannotWrite(err != 0 ? err : EIO);
}

}  // namespace iron
