#include "platform/render/ResolutionGovernor.h"

#include <algorithm>

namespace iron {

ResolutionGovernor::ResolutionGovernor(double budgetMs) : budgetMs_(budgetMs), recent_(kUpWindow, 0.0) {}

void ResolutionGovernor::reset(float scale) {
    std::size_t step = 0;
    while (step + 1 < kSteps.size() && kSteps[step] > scale + 1e-3f) ++step;
    step_ = step;
    seen_ = next_ = 0;
    upWait_ = kUpWindow;
}

double ResolutionGovernor::meanOfLast(std::size_t n) const {
    n = std::min(n, seen_);
    double sum = 0.0;
    for (std::size_t i = 1; i <= n; ++i) sum += recent_[(next_ + kUpWindow - i) % kUpWindow];
    return n > 0 ? sum / static_cast<double>(n) : 0.0;
}

void ResolutionGovernor::moveTo(std::size_t step) {
    // A step down says the larger view did not hold: the next step up waits the longer for it.
    upWait_ = step > step_ ? std::min<std::size_t>(upWait_ * 2, kUpWindow * 16) : kUpWindow;
    step_ = step;
    seen_ = next_ = 0;
    ++changes_;
}

float ResolutionGovernor::frame(double ms) {
    recent_[next_] = std::max(ms, 0.0);
    next_ = (next_ + 1) % kUpWindow;
    ++seen_;
    if (seen_ >= kDownWindow && step_ + 1 < kSteps.size() && meanOfLast(kDownWindow) > budgetMs_ * kDownOver) {
        moveTo(step_ + 1);
    } else if (seen_ >= upWait_ && step_ > 0) {
        // The shaded pixels grow with the square of the scale; the rest of the frame is counted
        // as if it did too, which only makes the step up later.
        const double grow = static_cast<double>(kSteps[step_ - 1]) / static_cast<double>(kSteps[step_]);
        if (meanOfLast(kUpWindow) * grow * grow < budgetMs_ * kUpUnder) moveTo(step_ - 1);
    }
    return scale();
}

}  // namespace iron
