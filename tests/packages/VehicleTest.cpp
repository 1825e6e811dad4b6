// The car and bike controllers on real raycast vehicles: throttle, brakes, steering, the flags the
// game switches, the bike's signed speed and lean, and the cameras that follow them.

#include "PackagesFixture.h"
#include "platform/packages/BikeCamera.h"
#include "platform/packages/BikeController.h"
#include "platform/packages/CarController.h"
#include "platform/packages/MapController.h"
#include "platform/ui/Button.h"

namespace packagestest {
namespace {

// Puts a car or a bike on flat ground and drives it through whole world frames, then checks speed,
// position and angles. Most tests build the vehicle with car() or bike() a little above the road,
// run 50 frames (1 s at 0.02 s each) so that it comes to rest on its wheels, and only then touch
// pedals, steering or input. Controls are set between frames and take effect in the frames that
// follow. The last two tests cover components that place themselves relative to another object:
// the chase camera and the map.
class VehicleTest : public PackagesTest {
protected:
    VehicleTest() { ground(); }

    // The box is 0.6 high and centred at 0.3, so its underside lies at the object's pivot. The
    // ground's top is at y = 0, which makes the pivot's height the clearance under the chassis.
    Ref<CarController> car(glm::vec3 at = {0.0f, 1.0f, 0.0f}) {
        ObjectRef o = object("car", at);
        auto box = o->addComponent<BoxCollider>();
        box->size = {1.8f, 0.6f, 4.0f};
        box->center = {0.0f, 0.3f, 0.0f};
        o->addComponent<RigidBody>()->mass = 1000.0f;
        return o->addComponent<CarController>();
    }
    // Built like the car, with the underside of the box at the pivot: centre 0.4 minus half of
    // 0.8.
    Ref<BikeController> bike(glm::vec3 at = {0.0f, 1.0f, 0.0f}) {
        ObjectRef o = object("bike", at);
        auto box = o->addComponent<BoxCollider>();
        box->size = {0.4f, 0.8f, 1.8f};
        box->center = {0.0f, 0.4f, 0.0f};
        o->addComponent<RigidBody>()->mass = 200.0f;
        return o->addComponent<BikeController>();
    }
    // Runs frames until `done` holds (at most `limit`); returns whether it did.
    template <class F>
    bool until(int limit, F done) {
        // The condition is tested after each frame, never before the first one, so at least one
        // frame runs unless the limit is 0.
        for (int i = 0; i < limit; ++i) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(VehicleTest, ACarUnderThrottleMovesForwardAndStopsUnderTheBrake) {
    Ref<CarController> c = car();
    frames(50);  // settles on its springs
    EXPECT_EQ(c->wheelsOnGround(), 4);
    const glm::vec3 start = c->transform().position();
    EXPECT_NEAR(c->speed(), 0.0f, 0.5f);

    c->gasPedal(true);
    frames(150);
    const glm::vec3 driven = c->transform().position();
    EXPECT_GT(c->speed(), 30.0f);
    EXPECT_GT(driven.z - start.z, 10.0f);
    EXPECT_NEAR(driven.x, start.x, 0.2f);  // straight ahead
    EXPECT_GT(c->transform().up().y, 0.99f);

    c->gasPedal(false);
    c->brakePedal(true);
    // An assertion, because the standstill checks below mean nothing if the car is still rolling.
    // The brake stays pressed through them.
    ASSERT_TRUE(until(150, [&] { return std::abs(c->speed()) < 0.5f; }));
    const glm::vec3 stopped = c->transform().position();
    frames(10);  // held at a standstill, shorter than the reverse delay
    EXPECT_LT(glm::length(c->transform().position() - stopped), 0.05f);
    // Braking may carry the car further ahead but not behind the point where the brake went on.
    EXPECT_GE(stopped.z, driven.z);
}

TEST_F(VehicleTest, HoldingTheBrakeAtAStandstillBacksUp) {
    Ref<CarController> c = car();
    frames(50);
    const float z = c->transform().position().z;
    c->brakePedal(true);
    // 25 frames are 0.5 s. The same held pedal first keeps the car standing and later drives it
    // backwards.
    frames(25);  // within the delay: still standing
    EXPECT_NEAR(c->transform().position().z, z, 0.05f);
    frames(100);
    EXPECT_LT(c->speed(), -5.0f);
    EXPECT_LT(c->transform().position().z, z - 1.0f);
    // The limit is a positive number while speed in reverse is negative, hence the sign change; 1
    // is tolerance.
    EXPECT_GT(c->speed(), -c->maxReverseSpeed - 1.0f);
}

TEST_F(VehicleTest, SteeringRightTurnsTheCarRight) {
    Ref<CarController> c = car();
    frames(50);
    c->setThrottle(0.6f);
    frames(50);
    c->steerRight(true);
    frames(100);
    EXPECT_GT(c->steering(), 30.0f);
    EXPECT_GT(c->transform().position().x, 2.0f);
    const float heading = c->transform().eulerAngles().y;
    // Heading 0 faces +z and 90 faces +x, so a right turn from the start has to land between these
    // two bounds.
    EXPECT_GT(heading, 20.0f);
    EXPECT_LT(heading, 180.0f);
}

TEST_F(VehicleTest, PedalButtonsDriveThroughTheirBindings) {
    Ref<CarController> c = car();
    ObjectRef pedal = object("gas");
    auto button = pedal->addComponent<HoldButton>();
    // One method serves both edges of the button: the bound argument is true on the way down and
    // false on the way up.
    button->onDown = {MethodBinding{c->objectRef(), "CarController", "gasPedal", MethodArg{true}}};
    button->onUp = {MethodBinding{c->objectRef(), "CarController", "gasPedal", MethodArg{false}}};
    frames(50);
    ASSERT_TRUE(button->hold());
    frames(50);
    EXPECT_GT(c->speed(), 10.0f);
    button->release();
    // Releasing the button does not change drive() by itself; the new pedal state shows there only
    // after a step.
    EXPECT_EQ(c->drive(), 1.0f);  // until the next step
    frames(1);
    EXPECT_EQ(c->drive(), 0.0f);
}

TEST_F(VehicleTest, KeysAndTheGamepadDriveOnlyACarThatTakesInput) {
    Ref<CarController> player = car({0.0f, 1.0f, 0.0f});
    // Ten units to the side, so the two cars, 1.8 wide, do not touch.
    Ref<CarController> traffic = car({10.0f, 1.0f, 0.0f});
    traffic->useInput = false;
    frames(50);
    world.input().queueKeyDown(Key::W);
    frames(60);
    EXPECT_GT(player->speed(), 10.0f);
    EXPECT_NEAR(traffic->speed(), 0.0f, 0.5f);
    // The key is let go before the stick is pushed, so the full drive checked below has to come
    // from the gamepad.
    world.input().queueKeyUp(Key::W);
    world.input().setSticks({0.0f, 1.0f}, {});
    frames(20);
    EXPECT_EQ(player->drive(), 1.0f);
    EXPECT_EQ(traffic->drive(), 0.0f);
}

TEST_F(VehicleTest, ACarThatMayNotBeControlledIgnoresItsDriver) {
    Ref<CarController> c = car();
    c->canControl = false;
    // Cruise is set as well, to show that a car without control ignores it just as it ignores the
    // pedal.
    c->cruise = 1.0f;
    frames(50);
    c->gasPedal(true);
    frames(60);
    EXPECT_NEAR(c->speed(), 0.0f, 0.5f);
    // Nothing is pressed again here: the pedal and the cruise value set earlier have to be enough
    // to move the car.
    c->setCanControl(true);
    frames(60);
    EXPECT_GT(c->speed(), 10.0f);
}

TEST_F(VehicleTest, ADisabledCarIsAPlainBodyAndDrivesAgainWhenEnabled) {
    Ref<CarController> c = car();
    frames(50);
    c->setEnabled(false);
    c->gasPedal(true);
    frames(60);
    EXPECT_EQ(c->wheelsOnGround(), 0);
    // The pivot is the underside of the box, so a chassis lying on the road has its pivot at y =
    // 0.
    EXPECT_NEAR(c->transform().position().y, 0.0f, 0.05f);  // down on its chassis, no springs
    c->setEnabled(true);
    c->gasPedal(true);
    frames(100);
    EXPECT_GT(c->speed(), 10.0f);
}

TEST_F(VehicleTest, TrafficCruises) {
    Ref<CarController> c = car();
    // Ignoring keys and gamepad does not switch off cruise, which needs no driver.
    c->useInput = false;
    c->cruise = 0.3f;
    frames(200);
    EXPECT_GT(c->speed(), 10.0f);
}

TEST_F(VehicleTest, TheBikesSpeedIsSigned) {
    struct Case {
        const char* name;
        bool forward;
    };
    for (const Case k : {Case{"forward", true}, Case{"backward", false}}) {
        SCOPED_TRACE(k.name);
        Ref<BikeController> b = bike();
        frames(50);
        EXPECT_NEAR(b->currentSpeed(), 0.0f, 0.5f);
        if (k.forward) b->gasPedal(true);
        else b->brakePedal(true);
        frames(100);
        if (k.forward) EXPECT_GT(b->currentSpeed(), 20.0f);
        else EXPECT_LT(b->currentSpeed(), -3.0f);
        // Read by name, as other code may do, with no frame in between, so the field must equal
        // the getter exactly.
        const FieldValue speed = b->type().findField("currentSpeed")->get(*b);
        EXPECT_EQ(*speed.as<float>(), b->currentSpeed());
        EXPECT_GT(b->transform().up().y, 0.99f);  // upright on two wheels
        // Removed at once, so the next case's bike does not spawn inside this one.
        world.destroyNow(b->objectRef());
    }
}

TEST_F(VehicleTest, TheBikeLeansIntoATurnAndStaysUp) {
    Ref<BikeController> b = bike();
    frames(50);
    b->gasPedal(true);
    frames(100);
    b->steerRight(true);
    frames(50);
    EXPECT_LT(b->lean(), -15.0f);  // leaning right
    // The body itself must roll, not just the reported lean. The right vector's y is minus the
    // sine of the roll on a level bike, so -0.2 to -0.9 means roughly 12 to 64 degrees.
    EXPECT_GT(b->transform().right().y, -0.9f);
    EXPECT_LT(b->transform().right().y, -0.2f);
    EXPECT_GT(b->transform().position().x, 1.0f);  // and turning right
    b->steerRight(false);
    frames(50);
    EXPECT_NEAR(b->lean(), 0.0f, 1e-3f);
    EXPECT_GT(b->transform().up().y, 0.99f);
    EXPECT_GT(b->transform().position().y, 0.1f);  // on its wheels, the frame clear of the road
}

TEST_F(VehicleTest, TheBikeCameraChasesItsBikeWhileEnabled) {
    Ref<BikeController> b = bike();
    ObjectRef cameraObject = object("Main Camera", {0.0f, 50.0f, 0.0f});
    auto chase = cameraObject->addComponent<BikeCamera>();
    chase->target = b->objectRef();
    // The camera starts 50 units up and must be in place after this single frame, so it cannot
    // ease in slowly.
    frames(1);
    const glm::vec3 bikeAt = b->transform().position();
    EXPECT_NEAR(glm::length(cameraObject->transform().position() - (bikeAt + glm::vec3(0.0f, 2.5f, -6.0f))), 0.0f, 0.05f);
    const glm::vec3 look = glm::normalize(bikeAt + glm::vec3(0.0f, 1.0f, 0.0f) - cameraObject->transform().position());
    EXPECT_GT(glm::dot(cameraObject->transform().forward(), look), 0.999f);

    chase->setEnabled(false);
    b->gasPedal(true);
    frames(100);
    // The bike set off from z = 0, so -6 is the old chase position while the bike has driven on.
    EXPECT_NEAR(cameraObject->transform().position().z, -6.0f, 0.05f);  // left where it was
    chase->setEnabled(true);
    frames(1);
    EXPECT_NEAR(cameraObject->transform().position().z, b->transform().position().z - 6.0f, 0.1f);
}

TEST_F(VehicleTest, TheMapFollowsTheTransformItIsGiven) {
    ObjectRef robot = object("robot", {3.0f, 0.0f, 4.0f});
    ObjectRef plane = object("plane", {-20.0f, 30.0f, 8.0f});
    plane->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    auto map = object("Mapplayer")->addComponent<MapController>();
    map->followed = robot;
    frames(1);
    // The map sits 100 above what it follows, not at a fixed height: 0 + 100 here, 30 + 100 for
    // the plane below.
    EXPECT_EQ(map->transform().position(), glm::vec3(3.0f, 100.0f, 4.0f));
    EXPECT_NEAR(map->transform().forward().y, -1.0f, 1e-5f);
    ASSERT_TRUE(world.callMethod(*map, "setFollowed", MethodArg{plane}));
    frames(1);
    EXPECT_EQ(map->transform().position(), glm::vec3(-20.0f, 130.0f, 8.0f));
    EXPECT_NEAR(map->transform().up().x, 1.0f, 1e-5f);  // the map's top points the way the plane flies
}

}  // namespace
}  // namespace packagestest
