#pragma once
// Holds the frame rate by the 3D view's render scale: given each frame's time, it steps the scale
// between 1.0, 0.7 and 0.5 (on a software renderer a scale just under 1 costs more than 1, for
// the stretch over the window, so there is nothing in between). It steps down only under load
// that lasts, up only when the larger view is predicted to fit with room to spare, and waits
// after each step, so a noisy but steady frame never makes it flicker.

#include <array>
#include <cstddef>
#include <vector>

namespace iron {

class ResolutionGovernor {
public:
    static constexpr std::array<float, 3> kSteps{1.0f, 0.7f, 0.5f};
    // Frames a step down looks back over (a second at 60 frames a second), and a step up.
    static constexpr std::size_t kDownWindow = 60;
    static constexpr std::size_t kUpWindow = 180;
    // Down when the frame's mean is this much over the budget; up when the larger view's predicted
    // mean is this much under it.
    static constexpr double kDownOver = 1.15;
    static constexpr double kUpUnder = 0.85;

    explicit ResolutionGovernor(double budgetMs = 1000.0 / 60.0);

    // Takes the time of the frame just shown and returns the scale for the next one.
    float frame(double ms);
    float scale() const { return kSteps[step_]; }
    // Starts again from the step at or below `scale`, forgetting the frames seen.
    void reset(float scale);
    // How many times the scale has changed.
    int changes() const { return changes_; }

private:
    double meanOfLast(std::size_t n) const;
    void moveTo(std::size_t step);

    double budgetMs_;
    std::size_t step_ = 0;
    std::vector<double> recent_;  // a ring of the last kUpWindow frames since the last step
    std::size_t next_ = 0, seen_ = 0;
    std::size_t upWait_ = kUpWindow;  // frames a step up waits for; longer after a step down
    int changes_ = 0;
};

}  // namespace iron
