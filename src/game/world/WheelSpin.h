#pragma once
// A vehicle model's wheels rolling with the ground it covers and its front wheels turning with its
// steering. The wheels are the model's children named "Wheel1" ... or "FrontWheel" / "RearWheel";
// each is a joint whose children draw the tyre. A wheel ahead of the model's centre steers. The
// steering is the car or bike controller's on the model's parent (the player's stick), else it is
// read from how fast the model turns (traffic following its road).

#include <cstddef>
#include <vector>

#include "platform/core/ComponentKit.h"

namespace iron {
class BikeController;
class CarController;
}  // namespace iron

namespace ironshift {

class WheelSpin : public iron::Component {
public:
    float radius = 0.36f;    // metres, as the model is drawn (its scale applies on top)
    float maxSteer = 30.0f;  // degrees either way
    float turnToSteer = 0.4f;  // degrees of steering per degree a second of turning, without a controller

    // Degrees the wheels have rolled (forward is positive) and the front wheels' steering now.
    float rolled() const { return rolled_; }
    float steer() const { return steer_; }

    void onStart();
    void onFrame();

    static void describe(iron::TypeBuilder<WheelSpin>& t);

private:
    struct Wheel {
        iron::ObjectRef joint;
        bool front = false;
    };
    // Finds the car or bike controller on the parent, if it has one.
    void findSteering();

    std::vector<Wheel> wheels_;
    iron::ObjectRef steeringFrom_;  // the parent car_ and bike_ were looked up on
    std::size_t steeringComponents_ = 0;
    iron::Ref<iron::CarController> car_;
    iron::Ref<iron::BikeController> bike_;
    glm::vec3 last_{0.0f};
    glm::vec3 lastForward_{0.0f, 0.0f, 1.0f};
    bool started_ = false;
    float rolled_ = 0.0f;
    float steer_ = 0.0f;
};

}  // namespace ironshift
