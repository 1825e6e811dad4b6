#pragma once
// Drives a traffic car round a loop of road points: the children of `route`, in order, the last
// leading back to the first. The car heads for one point at a time at `speed`, turns its nose
// towards where it goes at no more than `turnSpeed`, and stays on the road's height. Movement is
// by transform, so a kinematic rigid body on the car follows it and rockets still hit it.

#include "platform/core/World.h"

namespace ironshift {

class TrafficDriver : public iron::Component {
public:
    iron::ObjectRef route;     // its children are the road points; a route without any parks the car
    float speed = 8.0f;        // metres per second
    float turnSpeed = 120.0f;  // degrees per second
    int startPoint = 0;        // the first point it heads for

    // The point it heads for now, an index into the route's children.
    int target() const { return target_; }

    void onStart();
    void onFrame();

    static void describe(iron::TypeBuilder<TrafficDriver>& t);

private:
    int target_ = 0;
};

}  // namespace ironshift
