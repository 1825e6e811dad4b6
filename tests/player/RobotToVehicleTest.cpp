// Switches from the robot to a vehicle, followed through time at 60 frames per second.
#include "LevelFixture.h"

namespace playertest {

class RobotToVehicleTest : public LevelTest {};

TEST_F(RobotToVehicleTest, RobotToCarTimeline) {
    startLevel();
    const glm::vec3 hologramStart = c->hologram->transform().position();
    press("car");

    // At the press: the robot is gone, the figure stands in its place, the car waits hidden.
    EXPECT_FALSE(robot->activeSelf());
    EXPECT_TRUE(c->robotTransform->activeSelf());
    expectNear(c->robotTransform->transform().position(), kSpawn);
    expectNear(c->robotTransform->transform().eulerAngles(), kSpawnAngles);
    EXPECT_FALSE(c->Animrobot->activeSelf());
    EXPECT_EQ(current(), car);
    EXPECT_FALSE(car->activeSelf());
    expectNear(car->transform().position(), kSpawn);
    expectNear(car->transform().eulerAngles(), kSpawnAngles);
    EXPECT_TRUE(c->playercanvas[0]->activeSelf()) << "car controls come with the press";
    EXPECT_FALSE(c->p_joystick->activeSelf());
    EXPECT_FALSE(uiShown());
    EXPECT_FALSE(dialogs->vehiclecanvas->activeSelf());
    expectView(c->playercams[1], 13, 4);
    EXPECT_TRUE(check());
    EXPECT_EQ(world.log().lines(), (std::vector<std::string>{"hologramforrobo", "active"}));

    // The sound three times, at 0.5, 1.0 and 1.2 s.
    const struct {
        double at;
        int sounds;
    } sounds[] = {{0.45, 0}, {0.55, 1}, {0.95, 1}, {1.05, 2}, {1.15, 2}, {1.25, 3}};
    for (const auto& s : sounds) {
        untilAfterPress(s.at);
        EXPECT_EQ(transformSounds(), s.sounds) << "at " << s.at << " s";
    }

    // The robot hologram sinks 5 units per second while the switch runs.
    untilAfterPress(2.0);
    EXPECT_NEAR(c->hologram->transform().position().y, hologramStart.y - 5.0f * float(world.time().time - pressedAt), 0.1f);
    // The effects are not placed: the hologram flag is set.
    for (ObjectRef e : c->transformeffects) expectNear(e->transform().position(), {0, 0, 0});

    untilAfterPress(2.95);
    EXPECT_FALSE(car->activeSelf());
    EXPECT_FALSE(logHas("Robotocar"));

    // About 3 s in: the car arrives one unit above the robot's place, facing its way.
    untilAfterPress(3.1);
    EXPECT_TRUE(logHas("Robotocar"));
    EXPECT_TRUE(car->activeSelf());
    expectNear(car->transform().position(), kSpawn + glm::vec3(0, 1, 0));
    expectNear(car->transform().eulerAngles(), kSpawnAngles);
    EXPECT_FALSE(c->robotTransform->activeSelf());
    for (ObjectRef e : c->transformeffects) EXPECT_FALSE(e->activeSelf());
    EXPECT_TRUE(figure->getBool("start"));
    EXPECT_TRUE(carController->canControl);
    EXPECT_FALSE(body(car).isKinematic);
    expectView(car, 10, 4);
    EXPECT_EQ(map->followed, car);
    EXPECT_TRUE(uiShown());
    EXPECT_FALSE(c->p_joystick->activeSelf()) << "the car is driven with its own controls";
    EXPECT_TRUE(c->playercanvas[0]->activeSelf());
    EXPECT_FALSE(check()) << "arrival as car clears the robot hologram";
    EXPECT_EQ(logCount("hologramforrobo"), 2);
    const float stoppedAt = c->hologram->transform().position().y;
    EXPECT_NEAR(stoppedAt, hologramStart.y - 15.0f, 0.3f);

    // 4 s after the press the first hologram routine puts the hologram back at its rest point.
    untilAfterPress(3.9);
    EXPECT_FLOAT_EQ(c->hologram->transform().position().y, stoppedAt);
    untilAfterPress(4.05);
    expectNear(c->hologram->transform().position(), c->reset_hol->transform().position());
    // The second one, started on arrival, does it again 4 s after that.
    c->hologram->transform().setPosition({0, 0, 0});
    untilAfterPress(6.95);
    expectNear(c->hologram->transform().position(), {0, 0, 0});
    untilAfterPress(7.1);
    expectNear(c->hologram->transform().position(), c->reset_hol->transform().position());
    EXPECT_EQ(transformSounds(), 3);
    EXPECT_TRUE(world.log().errors().empty());
}

TEST_F(RobotToVehicleTest, RobotToFlyingFormsAndBike) {
    const struct {
        const char* form;
        float lift;
        float distance;
        float height;
    } cases[] = {{"helicopter", 24, 27.5f, 10}, {"plane", 34, 15, 5}, {"bike", 0, 0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.form);
        world.unloadScene();
        registry.resetStatics();
        startLevel(5);
        stick->verticalMode = VerticalMode::WorldUp;  // as the stick was left by a flight
        stick->verticalSpeed = 12;
        const ObjectRef target = formNamed(k.form);
        press(k.form);
        EXPECT_TRUE(c->Animrobot->activeSelf());
        expectNear(c->Animrobot->transform().position(), kSpawn);
        EXPECT_FALSE(c->robotTransform->activeSelf());
        EXPECT_EQ(current(), target);
        EXPECT_EQ(c->playercanvas[1]->activeSelf(), k.form == std::string("bike"));

        untilAfterPress(3.1);
        EXPECT_TRUE(current()->activeSelf());
        EXPECT_FALSE(c->Animrobot->activeSelf());
        expectNear(current()->transform().position(), kSpawn + glm::vec3(0, k.lift, 0));
        expectNear(current()->transform().eulerAngles(), kSpawnAngles);
        EXPECT_EQ(map->followed, target);
        EXPECT_TRUE(uiShown());
        EXPECT_FALSE(check()) << "every arrival clears the robot hologram";
        if (k.form == std::string("bike")) {
            EXPECT_FALSE(follow->enabled());
            EXPECT_TRUE(bikeCamera->enabled());
            EXPECT_FALSE(c->p_joystick->activeSelf());
            expectView(c->playercams[1], 13, 4);  // the follow camera is off, left on the wide view
        } else {
            EXPECT_TRUE(c->p_joystick->activeSelf());
            EXPECT_TRUE(stickForward());
            EXPECT_FLOAT_EQ(stick->verticalSpeed, 12) << "from the robot the stick keeps its speed";
            expectView(target, k.distance, k.height);
        }

        // The robot hologram is back at its rest point 4 s after the arrival and stays there.
        untilAfterPress(7.2);
        expectNear(c->hologram->transform().position(), c->reset_hol->transform().position());
        seconds(1.0);
        expectNear(c->hologram->transform().position(), c->reset_hol->transform().position());
    }
}

TEST_F(RobotToVehicleTest, TruckNamedFormFillsTheCarSlot) {
    startLevel(0, "truck");
    press("truck");
    untilAfterPress(3.1);
    EXPECT_EQ(current(), car);
    EXPECT_EQ(car->name(), "truck");
    expectNear(car->transform().position(), kSpawn + glm::vec3(0, 1, 0));
    expectView(car, 10, 4);
}

}  // namespace playertest
