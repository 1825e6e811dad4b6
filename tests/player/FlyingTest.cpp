// Take-off, the two-second climb, cruising, the tilt from the stick and landing, by form.
#include "LevelFixture.h"

#include "game/player/BikeflyContrloler.h"
#include "game/player/Carflycontroler.h"
#include "game/player/Roboflycontroler.h"

namespace playertest {

using ironshift::BikeflyContrloler;
using ironshift::Carflycontroler;
using ironshift::Roboflycontroler;

// Flies the forms through take-off, climb, cruise and landing, and checks the flags, stick,
// cameras and buttons that change on the way. A test starts the level, switches form if it needs
// to, and takes off through takeOffNow, which notes the game time just before the call.
// untilAfterTakeOff counts from that time, so takeOffNow has to come first; its small slack keeps
// rounding from costing an extra frame. The fly flags are static members of the fly controllers,
// so they are read through the class and not through a form.
class FlyingTest : public LevelTest {
protected:
    // Frames until `s` seconds after take-off.
    void untilAfterTakeOff(double s) {
        while (world.time().time < tookOffAt + s - 1e-6) world.step(kFrame);
    }
    void takeOffNow() {
        tookOffAt = world.time().time;
        takeOff();
    }
    double tookOffAt = 0.0;
};

TEST_F(FlyingTest, RobotClimbsPerFrameForTwoSecondsThenCreepsForward) {
    startLevel();
    // Gives the camera a view that the take-offs of car and bike do not use, so the check after
    // the climb would notice if the robot's take-off changed it.
    follow->CameraSwitch(c->playercams[0], 27.5f, 10);
    takeOffNow();
    EXPECT_TRUE(Controller::flymode);
    EXPECT_TRUE(Roboflycontroler::car_trans_check);
    EXPECT_TRUE(Roboflycontroler::car_trans_up_check);
    EXPECT_FALSE(c->flyuibtns[0]->activeSelf());
    EXPECT_TRUE(c->flyuibtns[1]->activeSelf());
    EXPECT_TRUE(c->p_joystick->activeSelf());
    EXPECT_TRUE(stickForward()) << "the stick keeps its mode during the climb";
    EXPECT_FALSE(uiShown());
    EXPECT_FALSE(body(robot).useGravity);
    EXPECT_FALSE(body(robot).isKinematic);

    // The checks at 1.95 s and 2.05 s bracket the end of the climb at two seconds without
    // depending on the exact frame.
    untilAfterTakeOff(1.95);
    EXPECT_TRUE(Roboflycontroler::car_trans_up_check);
    untilAfterTakeOff(2.05);
    EXPECT_FALSE(Roboflycontroler::car_trans_up_check);
    EXPECT_TRUE(Roboflycontroler::car_trans_check) << "the forward flag stays: the form cruises on";
    EXPECT_TRUE(stickUpAndDown());
    EXPECT_TRUE(uiShown());
    expectView(c->playercams[0], 27.5f, 10);  // the robot's take-off leaves the camera alone

    // 0.2 a frame for the frames of the climb, and 0.001 forward a frame throughout.
    const glm::vec3 climbed = robot->transform().position();
    const float climb = climbed.y - kSpawn.y;
    // Two seconds hold 120 frames, and 120 * 0.2 = 24. The tolerance allows two frames of climb
    // either way, as the frame that ends it can shift.
    EXPECT_NEAR(climb, 24.0f, 0.2f * 2 + 1e-3f);
    frames(100);
    EXPECT_NEAR(robot->transform().position().y, climbed.y, 1e-4f);
    EXPECT_NEAR(robot->transform().position().x - climbed.x, 100 * 0.001f, 1e-4f) << "forward is +x for a robot turned 90";
}

TEST_F(FlyingTest, TheClimbIsPerFrameSoItFollowsTheFrameRate) {
    startLevel();
    takeOffNow();
    while (world.time().time < tookOffAt + 2.5) world.step(1.0f / 30.0f);
    // At 30 frames a second the two seconds hold only 60 frames, so the same climb reaches 60 *
    // 0.2 = 12, half the height above.
    EXPECT_NEAR(robot->transform().position().y - kSpawn.y, 12.0f, 0.2f * 1 + 1e-3f);
}

TEST_F(FlyingTest, CarTakeOffAndLanding) {
    startLevel();
    become("car");
    const glm::vec3 ground = car->transform().position();
    takeOffNow();
    EXPECT_FALSE(c->playercanvas[0]->activeSelf());
    EXPECT_FALSE(carController->enabled());
    EXPECT_TRUE(Carflycontroler::car_trans_check);
    EXPECT_TRUE(Carflycontroler::car_trans_up_check);
    EXPECT_FALSE(Roboflycontroler::car_trans_check) << "the robot's flags are its own";
    EXPECT_TRUE(c->p_joystick->activeSelf());
    expectView(car, 27, 6);
    frames(10);
    // Ten frames give 2 up and 8 forward along the car's own axes, so the offset is turned by its
    // rotation before it is added.
    expectNear(car->transform().position(), ground + car->transform().rotation() * glm::vec3(0, 10 * 0.2f, 10 * 0.8f));

    // Lands halfway through the climb, while the change due at two seconds is still to come.
    untilAfterTakeOff(1.0);
    land();
    EXPECT_FALSE(Controller::flymode);
    // Landing clears the forward flag as well, whereas the end of a climb clears only the upward
    // one and lets the form cruise on.
    EXPECT_FALSE(Carflycontroler::car_trans_check);
    EXPECT_FALSE(Carflycontroler::car_trans_up_check);
    EXPECT_TRUE(c->playercanvas[0]->activeSelf());
    EXPECT_TRUE(carController->enabled());
    EXPECT_TRUE(body(car).useGravity);
    EXPECT_FALSE(c->p_joystick->activeSelf());
    EXPECT_TRUE(c->flyuibtns[0]->activeSelf());
    EXPECT_FALSE(c->flyuibtns[1]->activeSelf());
    EXPECT_TRUE(uiShown());
    expectView(car, 27, 6);

    // The landing ended the climb: 2 s after take-off the stick stays put away and upright.
    untilAfterTakeOff(2.05);
    EXPECT_FALSE(c->p_joystick->activeSelf());
    EXPECT_TRUE(stickForward());
    const glm::vec3 landed = car->transform().position();
    frames(10);
    // With both flags down nothing moves the car. It does not drop either, because the fixture
    // keeps its rigid body disabled and useGravity is only a flag here.
    expectNear(car->transform().position(), landed);
}

TEST_F(FlyingTest, ASwitchBegunDuringTheClimbKeepsTheStickAndButtonsAwayUntilTheNewFormArrives) {
    startLevel();
    takeOffNow();
    untilAfterTakeOff(1.0);
    press("car");  // lands first, then hides the stick and the form buttons for the switch
    ASSERT_FALSE(c->p_joystick->activeSelf());
    ASSERT_FALSE(uiShown());
    // This is 1.5 s after the press: past the moment the climb would have ended, but before the
    // check for the car's arrival at 3.1 s. A late end of climb would show the stick and buttons
    // again and change the stick's mode.
    untilAfterTakeOff(2.5);
    EXPECT_FALSE(c->p_joystick->activeSelf()) << "the climb's end must not come back after the landing";
    EXPECT_FALSE(uiShown());
    EXPECT_TRUE(stickForward());
    untilAfterPress(3.1);
    EXPECT_EQ(current(), car);
    EXPECT_FALSE(c->p_joystick->activeSelf()) << "a car that arrives has no stick";
    EXPECT_TRUE(uiShown());
}

TEST_F(FlyingTest, BikeTakeOffAndLandingHandTheCameraOver) {
    startLevel();
    become("bike");
    // On the ground the bike has its own camera and the follow camera is off. Take-off must swap
    // the two and landing must swap them back, so that just one of them is enabled.
    ASSERT_TRUE(bikeCamera->enabled());
    ASSERT_FALSE(follow->enabled());
    const float ground = bike->transform().position().y;
    takeOffNow();
    EXPECT_FALSE(c->playercanvas[1]->activeSelf());
    EXPECT_FALSE(bikeCamera->enabled());
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(bikeController->enabled());
    EXPECT_TRUE(BikeflyContrloler::bike_trans_check);
    expectView(bike, 27, 8);
    untilAfterTakeOff(2.05);
    // The bike climbs 0.3 a frame, so 120 frames give 36. Height is measured from where it stood
    // after the switch.
    EXPECT_NEAR(bike->transform().position().y - ground, 36.0f, 0.3f * 2 + 1e-3f);

    land();
    EXPECT_TRUE(c->playercanvas[1]->activeSelf());
    EXPECT_FALSE(c->p_joystick->activeSelf());
    EXPECT_TRUE(bikeCamera->enabled());
    EXPECT_FALSE(follow->enabled());
    EXPECT_TRUE(bikeController->enabled());
    EXPECT_TRUE(body(bike).useGravity);
}

TEST_F(FlyingTest, FlyingFormsLandIntoTheForwardSetting) {
    // The tests here that switch to the helicopter or the plane start at level index 5; the others
    // use the default 0.
    startLevel(5);
    for (const char* form : {"robot", "helicopter", "plane"}) {
        SCOPED_TRACE(form);
        // The level starts with the robot as the current form, so the first round needs no switch.
        if (current()->name() != form) become(form);
        takeOffNow();
        untilAfterTakeOff(2.5);
        // Makes sure the climb's end has changed the stick's mode, otherwise the forward check
        // after landing would prove nothing.
        ASSERT_TRUE(stickUpAndDown());
        land();
        EXPECT_TRUE(stickForward());
        // These three keep the stick after landing, unlike the car and the bike, whose stick is
        // put away.
        EXPECT_TRUE(c->p_joystick->activeSelf());
        EXPECT_TRUE(body(current()).useGravity);
    }
}

TEST_F(FlyingTest, OffPlayertranslateLeavesTheFormHoveringUnderTheStick) {
    startLevel(5);
    become("plane");
    takeOffNow();
    untilAfterTakeOff(2.5);
    ASSERT_TRUE(call(*c, "off_playertranslate"));
    const glm::vec3 at = plane->transform().position();
    frames(30);
    // The climb is over, so only forward motion could be left. At the plane's step of 1.0 a frame,
    // 30 frames would have carried it 30 units.
    expectNear(plane->transform().position(), at);
    EXPECT_TRUE(Controller::flymode);
}

TEST_F(FlyingTest, TheStickTiltsAFlyingFormAndOnlyWhileFlying) {
    startLevel();
    takeOffNow();
    const float heading = robot->transform().localEulerAngles().y;
    stick->setAxes({0.5f, 1.0f});
    frames();
    // Up on the stick noses up 30 degrees; sideways banks 45 degrees at full stick.
    expectNear(robot->transform().localEulerAngles(), {330.0f, heading, 337.5f}, 1e-2f);
    stick->setAxes({-1.0f, -0.5f});
    frames();
    expectNear(robot->transform().localEulerAngles(), {15.0f, heading, 45.0f}, 1e-2f);

    land();
    // Released only after landing: a form still listening to the stick would level out to zero
    // pitch and bank, but this one keeps its last tilt.
    stick->release();
    frames(5);
    expectNear(robot->transform().localEulerAngles(), {15.0f, heading, 45.0f}, 1e-2f);
}

}  // namespace playertest
