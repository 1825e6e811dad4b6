/*
 * Turns a page's CSS size and pixel ratio into a drawable size by finding one scale for both
 * sides. The automatic variant works out the full size first, estimates the lit pass's time at
 * that size, and applies the tighter cap only if pickQuality returns nothing above 0.
 */
#include "platform/app/host/DrawableCap.h"

#include <algorithm>
#include <cmath>

#include "platform/settings/AutomaticQuality.h"

namespace iron {

glm::ivec2 cappedDrawableSize(glm::vec2 cssSize, float devicePixelRatio, int maxPixels) {
    const float w = std::isfinite(cssSize.x) ? std::max(cssSize.x, 1.0f) : 1.0f;
    const float h = std::isfinite(cssSize.y) ? std::max(cssSize.y, 1.0f) : 1.0f;
    float scale = devicePixelRatio >= 1.0f && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0f;
    const double pixels = static_cast<double>(w) * h * scale * scale;
    // 800x480 at ratio 3 is 3,456,000 pixels, over 2,073,600, so the scale becomes sqrt(5.4),
    // about 2.324, giving 1859x1115.
    if (maxPixels > 0 && pixels > maxPixels) {
        // Never below the page's own CSS pixels: a window larger than the cap still draws 1:1.
        scale = std::max(1.0f, static_cast<float>(std::sqrt(static_cast<double>(maxPixels) / (static_cast<double>(w) * h))));
    }
    return {std::max(1, static_cast<int>(std::floor(w * scale))), std::max(1, static_cast<int>(std::floor(h * scale)))};
}

glm::ivec2 automaticDrawableSize(glm::vec2 cssSize, float devicePixelRatio, double litPassMsPerMegapixel) {
    const glm::ivec2 full = cappedDrawableSize(cssSize, devicePixelRatio);
    // Written as a negation so that NaN also counts as not measured.
    if (!(litPassMsPerMegapixel > 0.0)) return full;
    const double megapixels = static_cast<double>(full.x) * static_cast<double>(full.y) / 1.0e6;
    if (pickQuality(litPassMsPerMegapixel * megapixels, full) > 0) return full;
    return cappedDrawableSize(cssSize, devicePixelRatio, kLowQualityDrawablePixels);
}

}  // namespace iron
