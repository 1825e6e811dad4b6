#pragma once
// How large an offscreen frame may be: no larger than the GL driver draws into, and no more than
// the machine can hold (the frame, its depth, the copy read back and the image written take about
// kFrameBytesPerPixel bytes a pixel; a frame may use a quarter of the memory free at start). A
// size past either is cut down, its shape kept, and said in one line.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace iron {

constexpr std::uint64_t kFrameBytesPerPixel = 20;

struct FrameSizeLimits {
    glm::ivec2 largestFramebuffer{16384, 16384};
    std::uint64_t memoryBytes = 0;  // what a frame may use; 0: not known, no bound
};

// `asked`, or the largest size of its shape within `limits` (at least 16 each way); `why` is set
// to what cut it, empty when nothing did.
glm::ivec2 capFrameSize(glm::ivec2 asked, const FrameSizeLimits& limits, std::string& why);

// A quarter of the memory this machine has available now (0 when it cannot be read).
std::uint64_t frameMemoryBudget();

// The size an offscreen run renders at: asks the driver with a small context first when `asked`
// is past what every driver draws into. `line` says so when the size was cut.
glm::ivec2 offscreenFrameSize(glm::ivec2 asked, std::string& line);

}  // namespace iron
