// Switches from a vehicle to another form, the robot included, followed through time.
#include "LevelFixture.h"

namespace playertest {

class VehicleToFormTest : public LevelTest {
protected:
    // The level at `levelIndex`, the player already in the car, standing at `carAt` turned by
    // `carAngles` (a tilt from flying included).
    void inCar(int levelIndex, glm::vec3 carAt, glm::vec3 carAngles) {
        startLevel(levelIndex);
        become("car");
        car->transform().setPosition(carAt);
        car->transform().setEulerAngles(carAngles);
        world.log().clear();
    }
};

const glm::vec3 kCarAt{40.0f, 2.0f, 15.0f};
const glm::vec3 kTilted{15.0f, 200.0f, 330.0f};

TEST_F(VehicleToFormTest, CarToRobotTimeline) {
    inCar(0, kCarAt, kTilted);
    ASSERT_FALSE(check());
    const int soundsBefore = transformSounds();
    figure->setBool("start", false);
    press("robot");

    // At the press: the car stays in sight, frozen, with the vehicle hologram and its beam.
    EXPECT_EQ(current(), car) << "the current form changes only when the new one arrives";
    EXPECT_TRUE(car->activeSelf());
    EXPECT_TRUE(body(car).isKinematic);
    EXPECT_FALSE(robot->activeSelf());
    expectNear(robot->transform().position(), kCarAt);
    EXPECT_TRUE(figure->getBool("start"));
    EXPECT_TRUE(check1());
    EXPECT_TRUE(c->hologram2->activeSelf());
    EXPECT_TRUE(c->Beam->activeSelf());
    for (ObjectRef canvas : c->playercanvas) EXPECT_FALSE(canvas->activeSelf());
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(bikeCamera->enabled());
    EXPECT_FALSE(c->p_joystick->activeSelf());
    EXPECT_FALSE(uiShown());
    expectView(c->playercams[1], 13, 4);
    EXPECT_EQ(world.log().lines(), std::vector<std::string>{"hologramforcar"});

    untilAfterPress(0.45);
    EXPECT_EQ(transformSounds(), soundsBefore);
    untilAfterPress(0.55);
    EXPECT_EQ(transformSounds(), soundsBefore + 1);

    // 2 s in, with the robot hologram at rest, the effects gather two units above the car.
    untilAfterPress(1.95);
    for (ObjectRef e : c->transformeffects) expectNear(e->transform().position(), {0, 0, 0});
    untilAfterPress(2.05);
    for (ObjectRef e : c->transformeffects) expectNear(e->transform().position(), kCarAt + glm::vec3(0, 2, 0));

    // The vehicle hologram sinks 5 units per second.
    EXPECT_NEAR(c->hologram2->transform().position().y, 50.0f - 5.0f * float(world.time().time - pressedAt), 0.1f);

    untilAfterPress(3.45);
    EXPECT_EQ(current(), car);
    EXPECT_TRUE(car->activeSelf());

    // About 3.5 s in: the robot stands two units above the car, facing the car's way, tilt and all.
    untilAfterPress(3.6);
    EXPECT_EQ(current(), robot);
    EXPECT_FALSE(car->activeSelf());
    EXPECT_TRUE(robot->activeSelf());
    expectNear(robot->transform().position(), kCarAt + glm::vec3(0, 2, 0));
    expectNear(robot->transform().eulerAngles(), kTilted);
    for (ObjectRef e : c->transformeffects) EXPECT_FALSE(e->activeSelf());
    EXPECT_TRUE(c->p_joystick->activeSelf());
    EXPECT_TRUE(stickForward());
    EXPECT_FLOAT_EQ(stick->verticalSpeed, 20);
    expectView(c->playercams[0], 27.5f, 10);
    EXPECT_FALSE(c->Animrobot->activeSelf());
    EXPECT_FALSE(body(robot).isKinematic);
    EXPECT_TRUE(body(car).isKinematic) << "the car left behind stays frozen";
    EXPECT_EQ(map->followed, robot);
    EXPECT_TRUE(uiShown());
    EXPECT_FALSE(check());
    EXPECT_TRUE(check1());
    EXPECT_EQ(logCount("hologramforcar"), 2) << "arrival as robot starts a second vehicle hologram";

    // 4 s in, the first hologram routine ends: back to its rest point, hidden, flag cleared, even
    // though the second routine has only just begun.
    untilAfterPress(3.95);
    EXPECT_TRUE(check1());
    untilAfterPress(4.05);
    EXPECT_FALSE(check1());
    EXPECT_FALSE(c->hologram2->activeSelf());
    EXPECT_FALSE(c->Beam->activeSelf());
    expectNear(c->hologram2->transform().position(), c->reset_hol1->transform().position());

    // The second one repeats this about 7.5 s in.
    c->hologram2->setActive(true);
    c->hologram2->transform().setPosition({0, 0, 0});
    untilAfterPress(7.45);
    EXPECT_TRUE(c->hologram2->activeSelf());
    expectNear(c->hologram2->transform().position(), {0, 0, 0});
    untilAfterPress(7.65);
    EXPECT_FALSE(c->hologram2->activeSelf());
    expectNear(c->hologram2->transform().position(), c->reset_hol1->transform().position());
    EXPECT_EQ(transformSounds(), soundsBefore + 1);
    EXPECT_TRUE(world.log().errors().empty());
}

TEST_F(VehicleToFormTest, CarToOtherVehicles) {
    const struct {
        const char* form;
        float lift;
        float speed;  // 0: not set, the stick stays hidden
        float distance;
        float height;
    } cases[] = {{"helicopter", 24, 30, 27.5f, 10}, {"plane", 34, 50, 15, 5}, {"bike", 0, 0, 0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.form);
        world.unloadScene();
        registry.resetStatics();
        inCar(5, kCarAt, kTilted);
        stick->verticalSpeed = 12;
        press(k.form);
        untilAfterPress(3.6);
        const ObjectRef target = formNamed(k.form);
        EXPECT_EQ(current(), target);
        EXPECT_TRUE(target->activeSelf());
        EXPECT_FALSE(car->activeSelf());
        expectNear(target->transform().position(), kCarAt + glm::vec3(0, k.lift, 0));
        expectNear(target->transform().eulerAngles(), kTilted);
        EXPECT_EQ(map->followed, target);
        if (k.speed > 0) {
            EXPECT_TRUE(c->p_joystick->activeSelf());
            EXPECT_TRUE(stickForward());
            EXPECT_FLOAT_EQ(stick->verticalSpeed, k.speed) << "from a vehicle the stick gets the form's speed";
            expectView(target, k.distance, k.height);
            EXPECT_TRUE(follow->enabled());
        } else {
            EXPECT_FALSE(c->p_joystick->activeSelf());
            EXPECT_TRUE(c->playercanvas[1]->activeSelf());
            EXPECT_FALSE(follow->enabled());
            EXPECT_TRUE(bikeCamera->enabled());
            EXPECT_FLOAT_EQ(stick->verticalSpeed, 12);
        }
    }
}

TEST_F(VehicleToFormTest, BikeToCarStandsAtTheBikesPlaceEvenBeforeTheFigureWasEverShown) {
    startLevel(0);
    become("bike");
    ASSERT_EQ(current(), bike);
    bike->transform().setPosition(kCarAt);
    ASSERT_FALSE(check()) << "the robot hologram stopped when the bike arrived";
    for (ObjectRef e : c->transformeffects) e->transform().setPosition({0, 0, 0});
    press("car");
    EXPECT_TRUE(figure->getBool("start"));
    EXPECT_TRUE(follow->enabled()) << "the follow camera comes back for the switch";
    EXPECT_FALSE(bikeCamera->enabled());
    untilAfterPress(2.5);
    for (ObjectRef e : c->transformeffects) expectNear(e->transform().position(), kCarAt + glm::vec3(0, 2, 0));
    untilAfterPress(3.6);
    EXPECT_EQ(current(), car);
    expectNear(car->transform().position(), kCarAt);  // no lift from a vehicle
    EXPECT_TRUE(c->playercanvas[0]->activeSelf());
    EXPECT_TRUE(carController->canControl);
    expectView(car, 10, 4);
    EXPECT_FALSE(body(car).isKinematic);
    EXPECT_TRUE(world.log().errors().empty());
    for (const std::string& line : world.log().lines()) EXPECT_EQ(line.find("MissingReference"), std::string::npos) << line;
}

}  // namespace playertest
