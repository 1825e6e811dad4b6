/*
 * Runs once at start: reads the building boxes, walks each by floor, wall and window place, draws
 * a number for each place and appends the lit ones to this object's own box set. The order of that
 * walk decides which windows light, since the numbers come from one sequence. The three output
 * lists grow together, so one index describes one window.
 */
#include "game/world/LitWindows.h"

#include <cstdint>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/StaticBoxSet.h"

namespace ironshift {

namespace {
// A small fixed generator, so the same windows are lit in every run and on every machine.
class Draw {
public:
    explicit Draw(int seed) : state_(static_cast<std::uint32_t>(seed) * 2654435761u + 1u) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and below 1.
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }

private:
    std::uint32_t state_;
};

constexpr float kProud = 0.05f;  // how far a window stands out of its wall
}  // namespace

void LitWindows::onStart() {
    const iron::ObjectRef source = buildings ? buildings : world().find("Buildings");
    const iron::Ref<iron::StaticBoxSet> city = source ? source->getComponent<iron::StaticBoxSet>() : iron::Ref<iron::StaticBoxSet>{};
    const iron::Ref<iron::StaticBoxSet> out = getComponent<iron::StaticBoxSet>();
    // A zero pitch would divide by zero below, and a floor height of zero or less could keep the
    // floor loop from ending.
    if (!city || !out || pitch <= 0.0f || floorHeight <= 0.0f) return;
    out->centers.clear();
    out->sizes.clear();
    out->rotations.clear();
    // The windows are laid in the buildings' space and drawn in this object's.
    const glm::mat4 toHere = glm::inverse(transform().localToWorld()) * source->transform().localToWorld();
    Draw draw(seed);
    for (std::size_t b = 0; b < city->centers.size(); ++b) {
        const glm::vec3 c = city->centers[b];
        const glm::vec3 s = b < city->sizes.size() ? city->sizes[b] : glm::vec3(1.0f);
        const float ground = c.y - s.y * 0.5f;
        // Rows stay at least 2 metres under the roof: a building 20 high with the default fields
        // gets them at 3, 7, 11 and 15.
        for (float floor = firstFloor; floor <= std::min(topFloor, s.y - 2.0f); floor += floorHeight) {
            // The four walls: +x, -x, +z, -z.
            for (int wall = 0; wall < 4; ++wall) {
                const bool alongZ = wall < 2;
                const float sign = wall % 2 == 0 ? 1.0f : -1.0f;
                const float across = alongZ ? s.z : s.x;
                const int count = static_cast<int>(across / pitch);
                for (int i = 0; i < count; ++i) {
                    // Dark places use up a number too, so lowering litShare only darkens windows
                    // and never lights others.
                    if (draw.next() > litShare) continue;
                    // Spreads the windows evenly about the wall's middle: 10 metres at pitch 3.2
                    // gives 3, at -3.33, 0 and 3.33. A wall narrower than one pitch gets none.
                    const float along = -across * 0.5f + (static_cast<float>(i) + 0.5f) * across / static_cast<float>(count);
                    glm::vec3 at = c;
                    at.y = ground + floor;
                    // A flat panel facing out of its wall: a plane's up turned onto x or z.
                    if (alongZ) {
                        at.x += sign * (s.x * 0.5f + kProud);
                        at.z += along;
                        // The quarter turn about z stands the box's x upright, so the window's
                        // height goes in x and its width in z.
                        out->sizes.push_back({windowSize.y, 1.0f, windowSize.x});
                        out->rotations.push_back({0.0f, 0.0f, 90.0f});
                    } else {
                        at.z += sign * (s.z * 0.5f + kProud);
                        at.x += along;
                        // Here the turn about x stands z upright, so the height goes in z.
                        out->sizes.push_back({windowSize.x, 1.0f, windowSize.y});
                        out->rotations.push_back({90.0f, 0.0f, 0.0f});
                    }
                    out->centers.push_back(glm::vec3(toHere * glm::vec4(at, 1.0f)));
                }
            }
        }
    }
}

void LitWindows::describe(iron::TypeBuilder<LitWindows>& t) {
    t.name("LitWindows")
        .field("buildings", &LitWindows::buildings)
        .field("firstFloor", &LitWindows::firstFloor)
        .field("floorHeight", &LitWindows::floorHeight)
        .field("topFloor", &LitWindows::topFloor)
        .field("pitch", &LitWindows::pitch)
        .field("windowSize", &LitWindows::windowSize)
        .field("litShare", &LitWindows::litShare)
        .field("seed", &LitWindows::seed);
}

}  // namespace ironshift
