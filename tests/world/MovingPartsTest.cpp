// Wheels that roll with the ground covered and steer into a turn, rotors and propellers turning
// with their speed, the shipped vehicles wired up to both, and the camera's shake near a blast.
#include "support/HeadlessGameTest.h"

#include <glm/gtc/quaternion.hpp>

#include "game/world/CameraShake.h"
#include "game/world/Spinner.h"
#include "game/world/WheelSpin.h"
#include "platform/packages/CarController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/scene/SceneLoader.h"
#include "platform/settings/PlayerSettings.h"

namespace worldtest {

using namespace iron;
using ironshift::CameraShake;
using ironshift::Spinner;
using ironshift::WheelSpin;

constexpr float kDegrees = 57.2957795f;

// The first object called `name` at or below `o`.
ObjectRef below(const ObjectRef& o, const std::string& name) {
    if (o->name() == name) return o;
    for (const ObjectRef& c : o->transform().children()) {
        if (ObjectRef found = below(c, name)) return found;
    }
    return {};
}

// Degrees a joint is turned about `axis` from its rest (the shorter way, signed).
float turnedAbout(const SceneObject& joint, glm::vec3 axis) {
    const glm::quat q = joint.transform().localRotation();
    const float angle = glm::angle(q) * kDegrees;
    const float sign = glm::dot(glm::axis(q), axis) < 0.0f ? -1.0f : 1.0f;
    const float a = angle * sign;
    return a > 180.0f ? a - 360.0f : (a < -180.0f ? a + 360.0f : a);
}

class MovingPartsTest : public testsupport::HeadlessGameTest {
protected:
    // A model with a front and a rear wheel, 1 m in radius, driven along +z.
    Ref<WheelSpin> car() {
        model = world.createObject("Model");
        front = world.createObject("Wheel1", model);
        front->transform().setLocalPosition({0, 1, 1.5f});
        rear = world.createObject("Wheel2", model);
        rear->transform().setLocalPosition({0, 1, -1.5f});
        world.createObject("Body", model);  // not a wheel
        Ref<WheelSpin> spin = model->addComponent<WheelSpin>();
        spin->radius = 1.0f;
        return spin;
    }
    ObjectRef model, front, rear;
};

TEST_F(MovingPartsTest, WheelsRollByTheGroundCoveredSoFasterMeansFurther) {
    // Metres a second and the degrees both wheels have rolled after 10 frames (radius 1 m).
    const struct {
        float speed, degrees;
    } cases[] = {{0.0f, 0.0f}, {1.5f, 14.32f}, {3.0f, 28.65f}, {-3.0f, -28.65f}, {9.0f, 85.94f}};
    for (const auto& c : cases) {
        Ref<WheelSpin> spin = car();
        frames(1);
        for (int i = 0; i < 10; ++i) {
            model->transform().setPosition(model->transform().position() + glm::vec3(0, 0, c.speed * testsupport::kFrame));
            frames(1);
        }
        EXPECT_NEAR(spin->rolled(), c.degrees, 0.05f) << c.speed << " m/s";
        EXPECT_NEAR(turnedAbout(*rear, {1, 0, 0}), c.degrees, 0.05f) << c.speed << " m/s";
        EXPECT_NEAR(spin->steer(), 0.0f, 1e-4f) << "straight on, the front wheels stay straight";
        world.destroyNow(model);
    }
}

TEST_F(MovingPartsTest, FrontWheelsTurnIntoATurnAndAJumpIsNotARoll) {
    Ref<WheelSpin> spin = car();
    frames(1);
    // Turning right at 60 degrees a second while creeping forward.
    for (int i = 0; i < 30; ++i) {
        Transform& t = model->transform();
        t.setEulerAngles(t.eulerAngles() + glm::vec3(0, 1, 0));
        t.setPosition(t.position() + t.forward() * 0.05f);
        frames(1);
    }
    EXPECT_GT(spin->steer(), 10.0f) << "a right turn steers right";
    // The axle, which rolling leaves alone: turned back at its right end by a right turn.
    const glm::vec3 frontAxle = front->transform().localRotation() * glm::vec3(1, 0, 0);
    EXPECT_LT(frontAxle.z, -0.15f) << "the front wheel points into the turn";
    const glm::vec3 rearAxle = rear->transform().localRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(rearAxle.z, 0.0f, 1e-4f) << "the rear wheels do not steer";

    // Placed 50 m away in one frame (a form set down elsewhere): no spin from it.
    const float before = spin->rolled();
    model->transform().setPosition(model->transform().position() + glm::vec3(0, 0, 50));
    frames(1);
    EXPECT_NEAR(spin->rolled(), before, 1e-3f);
}

// The player's car model steers with its car's controller. The model is first under an object
// without one, which then gets one (as a form's parts come together), and then moves under another
// car: each time the wheels follow the controller above them.
TEST_F(MovingPartsTest, FrontWheelsFollowTheSteeringOfTheCarTheModelIsOn) {
    Ref<WheelSpin> spin = car();
    ObjectRef holder = world.createObject("Holder");
    model->transform().setParent(holder, false);
    frames(10);
    EXPECT_NEAR(spin->steer(), 0.0f, 1e-4f) << "standing still under a plain object";

    auto drive = [&](const ObjectRef& body, float steering) {
        body->addComponent<BoxCollider>();
        body->addComponent<RigidBody>()->useGravity = false;
        Ref<CarController> controller = body->addComponent<CarController>();
        controller->useInput = false;
        controller->setSteering(steering);
        return controller;
    };
    // Both within the wheels' own 30 degrees either way.
    const Ref<CarController> right = drive(holder, 0.6f);
    frames(60);
    EXPECT_GT(right->steering(), 20.0f);
    EXPECT_NEAR(spin->steer(), right->steering(), 0.5f) << "the controller added to the holder";

    ObjectRef other = world.createObject("OtherCar");
    const Ref<CarController> left = drive(other, -0.4f);
    model->transform().setParent(other, false);
    frames(60);
    EXPECT_LT(left->steering(), -13.0f);
    EXPECT_NEAR(spin->steer(), left->steering(), 0.5f) << "the model moved to another car";
}

TEST_F(MovingPartsTest, RotorsTurnInProportionToTheirSpeed) {
    for (const float speed : {0.0f, 300.0f, 900.0f, -600.0f}) {
        ObjectRef rotor = world.createObject("Rotor");
        Spinner& spinner = *rotor->addComponent<Spinner>();
        spinner.speed = speed;
        frames(10);
        EXPECT_NEAR(turnedAbout(*rotor, {0, 1, 0}), std::remainder(speed * 10.0f / 60.0f, 360.0f), 0.05f) << speed;
        world.destroyNow(rotor);
    }
}

TEST_F(MovingPartsTest, EveryShippedVehicleRollsItsWheelsAndTheFlyingFormsTurnTheirRotors) {
    auto loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
    ASSERT_TRUE(loader->loadBuildOrder(world.log()));
    world.setSceneSource(loader);
    ASSERT_TRUE(world.loadSceneNow("The City 1"));
    frames(3);
    int rolling = 0;
    for (const char* tag : {"TrafficCar", "tank"}) {
        for (const ObjectRef& v : world.findAllWithTag(tag)) {
            if (!v->activeInHierarchy()) continue;
            const Ref<WheelSpin> spin = v->getComponent<WheelSpin>();
            ASSERT_TRUE(spin) << v->name() << " has no turning wheels";
            const float before = spin->rolled();
            frames(2);
            if (std::abs(spin->rolled() - before) > 1.0f) ++rolling;
        }
    }
    EXPECT_GT(rolling, 10) << "the traffic on the move rolls its wheels";
    // Each flying form's rotors or propeller, on the model it carries.
    const struct {
        const char* form;
        const char* part;
    } rotors[] = {{"/helicopter", "Rotor"}, {"/helicopter", "TailRotor"}, {"/plane", "Propeller"}};
    for (const auto& [form, name] : rotors) {
        const std::string path = std::string(form) + " " + name;
        const ObjectRef holder = world.findByPath(form);
        ASSERT_TRUE(holder) << path;
        holder->setActive(true);  // a form's model is placed when the form first comes out
        frames(1);
        const ObjectRef part = below(holder, name);
        ASSERT_TRUE(part) << path;
        const Ref<Spinner> spinner = part->getComponent<Spinner>();
        ASSERT_TRUE(spinner) << path;
        EXPECT_GE(std::abs(spinner->speed), 600.0f) << path << " turns fast enough to read as spinning";
    }
}

class CameraShakeTest : public testsupport::HeadlessGameTest {
protected:
    Ref<Camera> camera() {
        ObjectRef cam = world.createObject("Main Camera");
        cam->setTag("MainCamera");
        Ref<Camera> c = cam->addComponent<Camera>();
        shake = cam->addComponent<CameraShake>();
        return c;
    }
    void blast(glm::vec3 at) {
        ObjectRef boom = world.createObject("Blast");
        boom->transform().setPosition(at);
        boom->addComponent<ExplosionEffect>();
    }
    Ref<CameraShake> shake;
};

TEST_F(CameraShakeTest, ANearBlastShakesTheViewBrieflyAFarOneDoesNot) {
    Ref<Camera> cam = camera();
    frames(1);
    blast({0, 0, 80});  // beyond its reach
    frames(2);
    EXPECT_EQ(shake->amount(), 0.0f);
    EXPECT_EQ(cam->shake, glm::vec3(0.0f));

    blast({0, 0, 10});
    frames(2);
    EXPECT_GT(shake->amount(), 0.1f);
    EXPECT_GT(glm::length(cam->shake), 0.0f);
    EXPECT_EQ(cam->transform().position(), glm::vec3(0.0f)) << "the camera object itself stays put";
    seconds(1.0);
    EXPECT_EQ(shake->amount(), 0.0f) << "the shake is short";
    EXPECT_EQ(cam->shake, glm::vec3(0.0f));
}

TEST_F(CameraShakeTest, ReduceMotionInTheSettingsKeepsTheViewStill) {
    store->setInt(CameraShake::kReduceMotionKey, 1);
    Ref<Camera> cam = camera();
    frames(1);
    EXPECT_TRUE(shake->reduceMotion());
    blast({0, 0, 3});
    frames(2);
    EXPECT_EQ(shake->amount(), 0.0f);
    EXPECT_EQ(cam->shake, glm::vec3(0.0f));
}

// Set from the paused level's settings screen, it holds from the next frame: a shake under way
// stops, and turned off again the next blast shakes the view.
TEST_F(CameraShakeTest, ReduceMotionChangedDuringTheLevelHoldsFromTheNextFrame) {
    Ref<Camera> cam = camera();
    frames(1);
    blast({0, 0, 3});
    frames(2);
    ASSERT_GT(shake->amount(), 0.1f);
    PlayerSettings::find(world)->set(setting::kReduceMotion, 1);
    frames(1);
    EXPECT_EQ(shake->amount(), 0.0f);
    EXPECT_EQ(cam->shake, glm::vec3(0.0f));

    seconds(1.0);
    PlayerSettings::find(world)->set(setting::kReduceMotion, 0);
    blast({0, 0, 3});
    frames(2);
    EXPECT_GT(shake->amount(), 0.1f);
}

}  // namespace worldtest
