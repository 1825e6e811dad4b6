/*
 * Decides which frames are due for a picture and writes them as numbered PNG files, remembering
 * the last one written so that it is not written twice in a row.
 */
#include "platform/app/Screenshots.h"

#include <fmt/format.h>

#include <system_error>

namespace iron {

Screenshots::Screenshots(std::filesystem::path folder, int every) : folder_(std::move(folder)), every_(every > 0 ? every : 0) {}

bool Screenshots::dueBetween(int before, int after) const {
    if (every_ == 0 || after <= before) return false;
    // Integer division counts the multiples passed: with every_ 60, 118 to 121 gives 2 > 1, but
    // 120 to 121 gives 2 > 2, not due.
    return after / every_ > before / every_;
}

bool Screenshots::write(const RgbaImage& image, int frame, std::string& error) {
    if (frame == lastFrame_) return true;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        error = "cannot make the screenshot folder " + folder_.string() + ": " + ec.message();
        return false;
    }
    const std::filesystem::path file = folder_ / fmt::format("frame-{:06}.png", frame);
    if (!writePng(image, file.string(), &error)) return false;
    // Set only after a successful write, so a failed frame can be tried again.
    lastFrame_ = frame;
    written_.push_back(file);
    return true;
}

}  // namespace iron
