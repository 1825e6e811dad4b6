/*
 * Moves the car round a closed ring of points and turns it gradually. onStart gathers the points
 * and picks the first target; onFrame reads their current positions, spends the frame's travel hop
 * by hop while target_ advances and wraps, then turns towards the point that is the target after
 * the move. Position does not depend on heading, so the car may slide a little sideways while its
 * nose catches up.
 */
#include "game/world/TrafficDriver.h"

#include <cmath>
#include <limits>

#include "platform/core/MathConventions.h"
#include "platform/core/World.h"

namespace ironshift {

void TrafficDriver::onStart() {
    const iron::ObjectRef road = route ? route : transform().parent();
    points_.clear();
    for (const iron::ObjectRef& child : road->transform().children()) {
        if (!child->getComponent<TrafficDriver>()) points_.push_back(child);
    }
    const int count = static_cast<int>(points_.size());
    // An empty loop stops here, before the remainders by count below.
    if (count == 0) return;
    if (startPoint >= 0) {
        // A start past the end wraps: 7 on a loop of 5 heads for point 2.
        target_ = startPoint % count;
        return;
    }
    // Placed somewhere on the loop: go on to the point after the nearest one.
    int nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        const float d = glm::distance(points_[static_cast<std::size_t>(i)]->transform().position(), transform().position());
        if (d < best) best = d, nearest = i;
    }
    target_ = (nearest + 1) % count;
}

void TrafficDriver::onFrame() {
    const std::vector<iron::ObjectRef>& points = points_;
    if (points.empty()) return;
    const int count = static_cast<int>(points.size());

    iron::Transform& car = transform();
    glm::vec3 at = car.position();
    float travel = speed * time().deltaTime;
    // A fast car may pass several close points in one frame; never more than a lap's worth.
    for (int hop = 0; hop < count && travel > 0.0f; ++hop) {
        glm::vec3 goal = points[static_cast<std::size_t>(target_)]->transform().position();
        glm::vec3 way = goal - at;
        way.y = 0.0f;  // the car keeps its own height; the road points only say where to go
        const float distance = glm::length(way);
        // With 0.5 m to travel and the point 0.2 m away, the car lands on the point and spends the
        // other 0.3 m towards the next.
        if (distance > travel) {
            at += way / distance * travel;
            travel = 0.0f;
        } else {
            at += way;
            travel -= distance;
            target_ = (target_ + 1) % count;
        }
    }
    car.setPosition(at);

    glm::vec3 ahead = points[static_cast<std::size_t>(target_)]->transform().position() - at;
    ahead.y = 0.0f;
    // Right on top of the target there is no direction to face, so the heading is kept.
    if (glm::length(ahead) < 1e-4f) return;
    // Measured from +z towards +x, so a target straight along +x gives 90 degrees.
    const float wanted = glm::degrees(std::atan2(ahead.x, ahead.z));
    const glm::vec3 euler = car.eulerAngles();
    // At 120 degrees a second, a 0.02 s frame turns the nose by at most 2.4 degrees.
    const float heading =
        euler.y + std::clamp(iron::deltaAngle(euler.y, wanted), -turnSpeed * time().deltaTime, turnSpeed * time().deltaTime);
    car.setEulerAngles({euler.x, heading, euler.z});
}

void TrafficDriver::describe(iron::TypeBuilder<TrafficDriver>& t) {
    t.name("TrafficDriver")
        .field("route", &TrafficDriver::route)
        .field("speed", &TrafficDriver::speed)
        .field("turnSpeed", &TrafficDriver::turnSpeed)
        .field("startPoint", &TrafficDriver::startPoint)
        .computed("target", [](const TrafficDriver& d) { return d.target(); });
}

}  // namespace ironshift
