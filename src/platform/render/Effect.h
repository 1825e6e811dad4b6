#pragma once
// What every short-lived effect shares: it plays from when it is enabled (or from `play()`), on
// game time, and says which camera-facing billboards it shows at its current age.

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderList.h"

namespace iron {

struct Billboard {
    glm::vec3 center{0.0f};  // world space
    glm::vec2 size{1.0f};    // width and height, metres
    glm::vec4 color{1.0f};   // colour and opacity
    bool additive = true;    // adds light (a flash); otherwise blended over the scene (smoke)
    bool upright = false;    // keeps world up and only turns about it (a beam), else faces the camera
};

class Effect : public Drawable {
public:
    // Seconds since the effect began.
    float age() const { return age_; }
    // Starts the effect again from its beginning.
    void play() { age_ = 0.0f; }
    // Appends what shows now.
    virtual void collect(std::vector<Billboard>& out) const = 0;

    // Part of the fuller look (RenderList::setDetail): left out when that is switched off.
    bool detail = false;

    void onEnable();
    void onFrame();

private:
    float age_ = 0.0f;
};

}  // namespace iron
