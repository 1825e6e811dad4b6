#include "platform/settings/AutomaticQuality.h"

#include <algorithm>

#include "platform/settings/PlayerSettings.h"

namespace iron {

namespace {

// Measured against the lit pass on a software renderer (two cores, 1280x720, Level 10: High's
// frame is about 2.5 to 2.8 of them), as shares of that pass: the opaque surfaces, the sky, the
// effects and the main thread's share together; the widgets; the stretch of a scaled-down view
// over the window; the shadow map's casters at 1024 texels.
constexpr double kSurfaces = 2.0;
constexpr double kWidgets = 0.25;
constexpr double kUpscale = 0.3;
constexpr double kShadowMap1024 = 0.25;
constexpr double kShadowMeasuredPixels = 1280.0 * 720.0;

}  // namespace

double predictedFrameMs(int level, double litPassMs, glm::ivec2 window) {
    const QualityLevel& q = PlayerSettings::quality(level);
    const double pixels = std::max(1.0, static_cast<double>(window.x) * static_cast<double>(window.y));
    const double scale = q.renderScale;
    double share = kSurfaces * scale * scale + kWidgets + (scale < 1.0 ? kUpscale : 0.0);
    // The shadow map has its own size: over a larger window it is a smaller share of the frame.
    const double texels = static_cast<double>(q.shadowMapSize) / 1024.0;
    share += kShadowMap1024 * texels * texels * kShadowMeasuredPixels / pixels;
    return std::max(0.0, litPassMs) * share;
}

int pickQuality(double litPassMs, glm::ivec2 window) {
    for (int level = 2; level > 0; --level) {
        if (predictedFrameMs(level, litPassMs, window) <= kAutomaticBudgetMs) return level;
    }
    return 0;
}

}  // namespace iron
