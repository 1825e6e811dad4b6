// Traffic round a loop of road points, and templates placed by a spawner.
#include "support/HeadlessGameTest.h"

#include "game/world/TemplateSpawner.h"
#include "game/world/TrafficDriver.h"
#include "platform/core/MathConventions.h"

namespace worldtest {

using namespace iron;
using ironshift::TemplateSpawner;
using ironshift::TrafficDriver;

class TrafficTest : public testsupport::HeadlessGameTest {
protected:
    // A 20 m square of road points at ground level, anticlockwise seen from above.
    ObjectRef squareRoute(ObjectRef parent = {}) {
        ObjectRef route = world.createObject("Route", parent);
        for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 20), glm::vec3(20, 0, 20), glm::vec3(20, 0, 0)}) {
            world.createObject("Point", route)->transform().setLocalPosition(p);
        }
        return route;
    }
    // Distance of a point from the square's edges, in the ground plane.
    static float offRoad(glm::vec3 p) {
        const float dx = std::min(std::abs(p.x), std::abs(p.x - 20.0f));
        const float dz = std::min(std::abs(p.z), std::abs(p.z - 20.0f));
        const bool inside = p.x > -0.01f && p.x < 20.01f && p.z > -0.01f && p.z < 20.01f;
        return inside ? std::min(dx, dz) : 99.0f;
    }
};

TEST_F(TrafficTest, DrivesRoundTheLoopOnTheRoadFacingWhereItGoes) {
    const ObjectRef route = squareRoute();
    const ObjectRef car = world.createObject("car");
    car->transform().setPosition({0, 0.7f, 0});
    TrafficDriver& driver = *car->addComponent<TrafficDriver>();
    driver.route = route;
    driver.speed = 10.0f;
    driver.turnSpeed = 720.0f;
    driver.startPoint = 1;
    ASSERT_EQ(driver.target(), 0) << "set when it starts";

    frames(60);  // 10 m up the first side
    EXPECT_NEAR(car->transform().position().z, 10.0f, 0.2f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 0.0f, 1.0f) << "nose along +z";
    frames(120);  // round the corner and 10 m along +x
    EXPECT_NEAR(car->transform().position().x, 10.0f, 0.2f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 1.0f) << "nose along +x";

    float worst = 0.0f;
    for (int i = 0; i < 5 * 60; ++i) {  // the rest of the lap
        frames();
        worst = std::max(worst, offRoad(car->transform().position()));
        ASSERT_NEAR(car->transform().position().y, 0.7f, 1e-4f) << "keeps its own height";
    }
    EXPECT_LT(worst, 0.01f) << "never cuts a corner";
    frames(60);  // 8 s a lap: one second into the next, halfway up the first side again
    EXPECT_NEAR(car->transform().position().x, 0.0f, 0.2f);
    EXPECT_NEAR(car->transform().position().z, 10.0f, 0.2f);
}

TEST_F(TrafficTest, ABareRouteParksTheCarAndACarOnItsRouteGoesOnFromWhereItStands) {
    ObjectRef car = world.createObject("parked");
    TrafficDriver& parked = *car->addComponent<TrafficDriver>();
    parked.route = world.createObject("Empty");
    // A car placed under its route, near the third point: it heads for the fourth.
    const ObjectRef route = squareRoute();
    ObjectRef other = world.createObject("placed", route);
    other->transform().setPosition({19, 0, 19});
    TrafficDriver& placed = *other->addComponent<TrafficDriver>();
    placed.speed = 0.0f;
    frames(30);
    EXPECT_EQ(car->transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(placed.target(), 3);
    EXPECT_TRUE(world.log().errors().empty());
}

TEST_F(TrafficTest, SpawnerPlacesCopiesWithTheirOwnRoutes) {
    // A template of a car with its own loop: each copy must drive its own copy of the loop.
    const ObjectRef block = world.createTemplateObject("Block");
    const ObjectRef route = squareRoute(block);
    const ObjectRef car = world.createObject("car", block);
    car->addComponent<TrafficDriver>()->route = route;

    const ObjectRef spawnerObject = world.createObject("Traffic");
    spawnerObject->transform().setPosition({100, 0, 0});
    TemplateSpawner& spawner = *spawnerObject->addComponent<TemplateSpawner>();
    spawner.prefab.object = block;
    spawner.points = {{0, 0, 0}, {0, 0, 50}};
    spawner.headings = {90.0f};
    spawner.onLoad();

    const auto& copies = spawnerObject->transform().children();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1]->transform().position(), glm::vec3(100, 0, 50));
    EXPECT_NEAR(copies[0]->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(copies[1]->transform().eulerAngles().y, 0.0f, 1e-3f) << "no heading given";
    for (const ObjectRef& copy : copies) {
        const ObjectRef copiedCar = copy->transform().find("car");
        ASSERT_TRUE(copiedCar);
        EXPECT_EQ(copiedCar->getComponent<TrafficDriver>()->route, copy->transform().find("Route"));
    }
}

}  // namespace worldtest
