/*
 * Cuts a requested frame size to two bounds in turn, the driver's largest framebuffer and then a
 * memory budget, and words the result for the user. offscreenFrameSize gathers the limits and
 * passes them to capFrameSize, which works on those numbers alone. A probe context is opened only
 * for requests past a fixed size.
 */
#include "platform/app/host/FrameSizeLimit.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "platform/render/gl/GlContext.h"

namespace iron {

namespace {

// Every OpenGL 3.3 driver in use draws at least this large; past it the driver is asked.
constexpr int kSizeEveryDriverTakes = 4096;
constexpr int kSmallest = 16;

std::string sizeText(glm::ivec2 s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }

// The largest size of `asked`'s shape scaled by `factor` (< 1), at least kSmallest each way.
glm::ivec2 scaled(glm::ivec2 asked, double factor) {
    return {std::max(kSmallest, static_cast<int>(std::floor(asked.x * factor))),
            std::max(kSmallest, static_cast<int>(std::floor(asked.y * factor)))};
}

}  // namespace

glm::ivec2 capFrameSize(glm::ivec2 asked, const FrameSizeLimits& limits, std::string& why) {
    why.clear();
    glm::ivec2 size = asked;
    // Raised to kSmallest so that this bound never contradicts the minimum that scaled() enforces.
    const glm::ivec2 most = glm::max(limits.largestFramebuffer, glm::ivec2(kSmallest));
    if (size.x > most.x || size.y > most.y) {
        // The tighter side sets the factor for both: 20000x10000 within 16384x16384 takes 0.8192,
        // not 1.6384, and comes to about 16384x8192.
        size = scaled(size, std::min(static_cast<double>(most.x) / size.x, static_cast<double>(most.y) / size.y));
        size = glm::min(size, most);
        why = "the GL driver's largest frame (" + sizeText(limits.largestFramebuffer) + ")";
    }
    const auto bytes = [](glm::ivec2 s) { return static_cast<std::uint64_t>(s.x) * static_cast<std::uint64_t>(s.y) * kFrameBytesPerPixel; };
    if (limits.memoryBytes != 0 && bytes(size) > limits.memoryBytes) {
        // Bytes grow with the square of the factor, hence the root: a budget of a quarter of what
        // is needed halves each side. The trimming below stops once either side is down to
        // kSmallest, so the minimum wins over the budget.
        size = scaled(size, std::sqrt(static_cast<double>(limits.memoryBytes) / static_cast<double>(bytes(size))));
        // Rounding may leave a pixel too many.
        while (bytes(size) > limits.memoryBytes && size.x > kSmallest && size.y > kSmallest) size -= glm::ivec2(1);
        // Replaces a driver reason set above, so after two cuts only the memory one is named.
        why = "what this machine can hold (a frame may use " + std::to_string(limits.memoryBytes >> 20) + " MB, a quarter of the memory free)";
    }
    return size;
}

std::uint64_t frameMemoryBudget() {
    std::ifstream meminfo("/proc/meminfo");
    for (std::string key; meminfo >> key;) {
        std::uint64_t kb = 0;
        meminfo >> kb;
        // The value is in kB: 8000000 gives 2,048,000,000 bytes.
        if (key == "MemAvailable:") return kb * 1024 / 4;
        meminfo.ignore(64, '\n');
    }
    // Reached when the file gave no such entry. sysconf returns -1 on failure, and the 0 that
    // results means no memory bound to capFrameSize.
    const long pages = ::sysconf(_SC_AVPHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 4 : 0;
}

glm::ivec2 offscreenFrameSize(glm::ivec2 asked, std::string& line) {
    FrameSizeLimits limits;
    limits.memoryBytes = frameMemoryBudget();
    if (asked.x > kSizeEveryDriverTakes || asked.y > kSizeEveryDriverTakes) {
        GlContextOptions probe;
        probe.size = {kSmallest, kSmallest};
        probe.offscreen = true;
        // If no context can be made, the default largestFramebuffer stays in force. The probe is
        // destroyed when this block ends.
        if (Checked<std::unique_ptr<GlContext>> context = GlContext::create(probe)) {
            limits.largestFramebuffer = (*context)->largestFramebuffer();
        }
    }
    std::string why;
    const glm::ivec2 size = capFrameSize(asked, limits, why);
    line = why.empty() ? "" : "--size " + sizeText(asked) + " is more than " + why + "; rendering at " + sizeText(size);
    return size;
}

}  // namespace iron
