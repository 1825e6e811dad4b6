#pragma once
// Drives a traffic car round a loop of road points: the children of `route` (the car's parent
// when left empty), in order, the last leading back to the first; children that are traffic
// themselves are not points, so a route can hold the cars a spawner placed on it. The car heads
// for one point at a time at `speed`, turns its nose towards where it goes at no more than
// `turnSpeed`, and keeps its own height. Movement is by transform, so a kinematic rigid body on
// the car follows it and rockets still hit it.

#include <vector>

#include "platform/core/ComponentKit.h"

namespace ironshift {

class TrafficDriver : public iron::Component {
public:
    iron::ObjectRef route;     // its children are the road points; a route without any parks the car
    float speed = 8.0f;        // metres per second
    float turnSpeed = 120.0f;  // degrees per second
    int startPoint = -1;       // the first point it heads for; -1: the one after the nearest

    // The point it heads for now, an index into the route's children.
    int target() const { return target_; }

    void onStart();
    void onFrame();

    static void describe(iron::TypeBuilder<TrafficDriver>& t);

private:
    std::vector<iron::ObjectRef> points_;
    int target_ = 0;
};

}  // namespace ironshift
