#include "platform/app/run/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace iron {

namespace {
// A clock reading a hair short of a whole frame still counts as one (sums of 1/60 in floating
// point land just below the mark).
constexpr double kSlack = 1e-9;
}  // namespace

FramePacer::FramePacer(double frameTime, int maxFramesPerRender)
    : frameTime_(frameTime > 0.0 ? frameTime : 1.0 / 60.0), maxFrames_(std::max(maxFramesPerRender, 1)) {}

int FramePacer::framesDue(double now) {
    if (!started_ || !std::isfinite(now)) {
        started_ = std::isfinite(now);
        last_ = now;
        pending_ = 0.0;
        return 0;
    }
    // A clock that stepped back (it should not, but suspend and resume do odd things) counts as
    // no time at all.
    const double elapsed = std::max(now - last_, 0.0);
    last_ = now;
    pending_ += elapsed;
    const double whole = std::floor((pending_ + kSlack) / frameTime_);
    if (whole > maxFrames_) {
        dropped_ += pending_ - maxFrames_ * frameTime_;
        pending_ = 0.0;
        return maxFrames_;
    }
    const int frames = static_cast<int>(whole);
    pending_ = std::max(pending_ - frames * frameTime_, 0.0);
    return frames;
}

}  // namespace iron
