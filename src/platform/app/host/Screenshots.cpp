/*
 * Saves rendered frames as numbered PNGs and keeps a text index beside them. dueBetween tells the
 * caller whether a run of frames passed a multiple of the interval; write then stores the image.
 * Three vectors grow together, one entry a shot, and each new shot rebuilds the index from them.
 */
#include "platform/app/host/Screenshots.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace iron {

Screenshots::Screenshots(std::filesystem::path folder, int every) : folder_(std::move(folder)), every_(every > 0 ? every : 0) {}

bool Screenshots::dueBetween(int before, int after) const {
    if (every_ == 0 || after <= before) return false;
    // Integer division counts the multiples reached: with every_ 120, going from 118 to 121 moves
    // from 0 to 1, so a shot is due.
    return after / every_ > before / every_;
}

Checked<void> Screenshots::write(const RgbaImage& image, int frame, const std::string& scene, const std::string& level) {
    if (frame == lastFrame_) return {};
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return fail("cannot make the screenshot folder " + folder_.string() + ": " + ec.message());
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    const std::filesystem::path file = folder_ / name;
    if (Checked<void> png = writePng(image, file.string()); !png) return png;
    // Recorded only once the PNG is written, so a failed frame can be tried again and never enters
    // the index.
    lastFrame_ = frame;
    written_.push_back(file);
    scenes_.push_back(scene);
    levels_.push_back(level);
    // Rewritten whole each time: a folder used before keeps no lines of an earlier run.
    std::ofstream index(folder_ / "index.txt", std::ios::trunc);
    for (std::size_t i = 0; i < written_.size(); ++i) {
        index << written_[i].filename().string() << '\t' << scenes_[i] << (levels_[i].empty() ? "" : "\t" + levels_[i]) << '\n';
    }
    index.flush();
    if (!index) return fail("cannot write " + (folder_ / "index.txt").string());
    return {};
}

}  // namespace iron
