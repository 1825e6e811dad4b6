#include "platform/packages/BikeController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathConventions.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace iron {

VehicleSetup BikeController::setup() const {
    VehicleSetup s;
    s.suspensionRestLength = suspensionRestLength;
    s.suspensionStiffness = suspensionStiffness;
    s.suspensionDamping = suspensionDamping;
    s.suspensionCompression = suspensionCompression;
    s.frictionSlip = frictionSlip;
    s.rollInfluence = 0.0f;  // the bike's roll is ours (keepUpright), not the tyres'
    s.wheels = {
        {{0.0f, wheelHeight, frontWheel}, wheelRadius, true},
        {{0.0f, wheelHeight, rearWheel}, wheelRadius, false},
    };
    return s;
}

void BikeController::onDisable() {
    PhysicsWorld::dropVehicle(world(), vehicle_);
    input_.clear();
    standing_ = 0.0f;
}

void BikeController::onPhysicsStep() {
    const Ref<RigidBody> body = getComponent<RigidBody>();
    if (!body || !body->inWorld()) return;
    PhysicsWorld& physics = PhysicsWorld::of(world());
    if (!physics.keepVehicle(vehicle_, *body, [this] { return setup(); })) return;
    const float dt = time().deltaTime;
    const DriveWish wish = input_.read(world().input(), useInput);
    const glm::vec3 forward = transform().forward();
    currentSpeed_ = glm::dot(body->velocity(), forward) * 3.6f;
    const DriveForces f =
        resolveDrive(wish.drive, currentSpeed_, dt,
                     {maxEngineForce, brakeForce, maxSpeed, maxReverseSpeed, reverseDelay, coastBrake}, standing_);
    steering_ = moveTowards(steering_, wish.steer * maxSteerAngle, steerSpeed * dt);
    // The wheels steer, hold the road sideways and carry the springs; drive and brakes push at
    // the centre of mass, since a push at the tyre, below it, stands a bike on its back wheel
    // (or its front one) long before it would tip a car.
    physics.driveWheel(vehicle_, 0, 0.0f, 0.0f, steering_);
    physics.driveWheel(vehicle_, 1, 0.0f, 0.0f, 0.0f);
    if (physics.vehicleState(vehicle_).wheelsInContact > 0) {
        glm::vec3 ahead{forward.x, 0.0f, forward.z};
        if (glm::length(ahead) > 1e-4f) ahead = glm::normalize(ahead);
        float push = f.engine;
        const float brake = wish.handbrake ? brakeForce * 0.5f : f.brake;
        if (brake > 0.0f && dt > 0.0f) {
            // Never more than stops it within this step: a brake does not drive backwards.
            const float along = currentSpeed_ / 3.6f;
            const float stop = std::abs(along) * body->mass / dt;
            push -= std::copysign(std::min(brake, stop), along);
        }
        if (push != 0.0f) body->addForce(ahead * push);
    }
    keepUpright(*body, maxSteerAngle > 0.0f ? steering_ / maxSteerAngle : 0.0f, dt);
}

void BikeController::keepUpright(RigidBody& body, float steerShare, float dt) {
    // Two wheels in a line hold nothing up: each step the bike keeps its heading and pitch from
    // the simulation and takes its roll from the lean we want, and loses any spin about its
    // length.
    const float speedShare = std::clamp(std::abs(currentSpeed_) / std::max(leanFullSpeed, 1.0f), 0.0f, 1.0f);
    const float wanted = -steerShare * maxLeanAngle * speedShare;
    lean_ = moveTowards(lean_, wanted, leanSpeed * dt);

    Transform& t = transform();
    const glm::vec3 forward = t.forward();
    const float heading = glm::degrees(std::atan2(forward.x, forward.z));
    const float pitch = -glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    t.setRotation(eulerToQuat({pitch, heading, lean_}));

    const glm::vec3 spin = body.angularVelocity();
    const glm::vec3 along = t.forward();
    body.setAngularVelocity(spin - glm::dot(spin, along) * along);
}

void BikeController::onLateFrame() {
    if (!frontWheelModel && !rearWheelModel) return;
    PhysicsWorld* p = PhysicsWorld::find(world());
    if (p == nullptr) return;
    const VehicleState state = p->vehicleState(vehicle_);
    if (state.wheels.size() < 2) return;
    if (SceneObject* w = frontWheelModel.get())
        w->transform().setPositionAndRotation(state.wheels[0].position, state.wheels[0].rotation);
    if (SceneObject* w = rearWheelModel.get())
        w->transform().setPositionAndRotation(state.wheels[1].position, state.wheels[1].rotation);
}

void BikeController::describe(TypeBuilder<BikeController>& t) {
    t.name("BikeController")
        .field("useInput", &BikeController::useInput)
        .field("maxEngineForce", &BikeController::maxEngineForce)
        .field("brakeForce", &BikeController::brakeForce)
        .field("maxSpeed", &BikeController::maxSpeed)
        .field("maxReverseSpeed", &BikeController::maxReverseSpeed)
        .field("reverseDelay", &BikeController::reverseDelay)
        .field("coastBrake", &BikeController::coastBrake)
        .field("maxSteerAngle", &BikeController::maxSteerAngle)
        .field("steerSpeed", &BikeController::steerSpeed)
        .field("maxLeanAngle", &BikeController::maxLeanAngle)
        .field("leanSpeed", &BikeController::leanSpeed)
        .field("leanFullSpeed", &BikeController::leanFullSpeed)
        .field("wheelRadius", &BikeController::wheelRadius)
        .field("frontWheel", &BikeController::frontWheel)
        .field("rearWheel", &BikeController::rearWheel)
        .field("wheelHeight", &BikeController::wheelHeight)
        .field("suspensionRestLength", &BikeController::suspensionRestLength)
        .field("suspensionStiffness", &BikeController::suspensionStiffness)
        .field("suspensionDamping", &BikeController::suspensionDamping)
        .field("suspensionCompression", &BikeController::suspensionCompression)
        .field("frictionSlip", &BikeController::frictionSlip)
        .field("frontWheelModel", &BikeController::frontWheelModel)
        .field("rearWheelModel", &BikeController::rearWheelModel)
        .computed("currentSpeed", [](const BikeController& b) { return b.currentSpeed(); })
        .computed("lean", [](const BikeController& b) { return b.lean(); })
        .computed("steering", [](const BikeController& b) { return b.steering(); })
        .method("gasPedal", &BikeController::gasPedal)
        .method("brakePedal", &BikeController::brakePedal)
        .method("steerLeft", &BikeController::steerLeft)
        .method("steerRight", &BikeController::steerRight)
        .method("handbrakePedal", &BikeController::handbrakePedal)
        .method("setThrottle", &BikeController::setThrottle)
        .method("setSteering", &BikeController::setSteering);
}

}  // namespace iron
