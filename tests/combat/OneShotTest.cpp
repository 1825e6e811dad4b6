// The road of one shot through the level: the fire button, the rocket's flight and hit under
// real physics, the monster truck's 300 points used up, the count, the wreck, and the check 6 s
// after the shot; and the rules of the fire buttons and of that check.
#include "CombatFixture.h"

namespace combattest {

using playertest::kSpawn;

class OneShotTest : public CombatLevelTest {
protected:
    // A monster truck straight ahead of the robot's nozzle (the robot faces +x).
    ObjectRef truckAhead() {
        ObjectRef truck = world.createObject("MonsterTruck");
        truck->setTag("tank");
        truck->transform().setPosition(kSpawn + glm::vec3(15.0f, 1.0f, 0.0f));
        truck->addComponent<BoxCollider>()->size = {4.0f, 2.0f, 2.0f};
        truck->addComponent<ironshift::DamageManager>();
        return truck;
    }
    int rocketsInFlight() {
        int n = 0;
        for (const ObjectRef& r : world.roots()) n += r->name() == "Rocket" ? 1 : 0;
        return n;
    }
};

TEST_F(OneShotTest, ARocketWrecksAMonsterTruckAndTheCheckSixSecondsLaterWinsTheLevel) {
    startCombatLevel(0);
    RoboTransformControler_KR38::carshitcount = 2;  // the level's two traffic cars are down already
    const ObjectRef truck = truckAhead();
    auto& hp = *truck->getComponent<ironshift::DamageManager>();
    frames(1);
    ASSERT_EQ(hp.HP, 300);

    fire();
    EXPECT_EQ(rocketsInFlight(), 1);
    EXPECT_EQ(sound->oneShotCount(AudioClip{"rocket"}), 1);
    EXPECT_EQ(robotAnimator->triggerCount("fireplay"), 1);

    while (truck->activeSelf() && world.time().time < firedAt + 2.0) frames(1);
    ASSERT_FALSE(truck->activeSelf()) << "the rocket never reached the truck";
    EXPECT_LE(hp.HP, 0);
    EXPECT_EQ(monsters(), 1);
    EXPECT_EQ(rocketsInFlight(), 0);
    const ObjectRef blast = world.find("Explosion");
    ASSERT_TRUE(blast);
    expectNear(blast->transform().position(), truck->transform().position());

    // Every part of the wreck flies on a body of its own, away from where the truck stood.
    std::vector<ObjectRef> parts;
    for (const char* name : {"Wreck", "Door", "Wheel"}) {
        ObjectRef part = world.find(name);
        ASSERT_TRUE(part) << name;
        EXPECT_FALSE(part->transform().parent()) << name;
        ASSERT_TRUE(part->getComponent<RigidBody>()) << name;
        EXPECT_TRUE(part->getComponent<RigidBody>()->inWorld()) << name;
        parts.push_back(part);
    }
    const double wreckedAt = world.time().time;
    frames(10);
    for (const ObjectRef& part : parts) {
        EXPECT_GT(glm::length(part->getComponent<RigidBody>()->velocity()), 0.1f) << part->name();
        EXPECT_GT(glm::distance(part->transform().position(), truck->transform().position()), 0.1f) << part->name();
    }
    EXPECT_EQ(monsters(), 1) << "counted once, and within the target";

    while (world.time().time < wreckedAt + 2.9) frames(1);
    for (const ObjectRef& part : parts) EXPECT_TRUE(part) << "parts live 3 s";
    while (world.time().time < wreckedAt + 3.05) frames(1);
    for (const ObjectRef& part : parts) EXPECT_FALSE(part) << "parts are gone after 3 s";

    untilAfterShot(5.95);
    EXPECT_FALSE(won());
    untilAfterShot(6.05);
    EXPECT_TRUE(won());
    EXPECT_EQ(c->TotalMonstertext->text, "1/1");
    EXPECT_EQ(c->TotalCarstext->text, "2/2");
    EXPECT_EQ(eventCount("level_started_GP_Success_0"), 1);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f);
}

TEST_F(OneShotTest, FireTwiceInOneFrameLaunchesTwoRocketsAndSchedulesTwoChecks) {
    startCombatLevel(0);
    const std::size_t before = world.pendingDelayedCalls();
    fire();
    fire();
    EXPECT_EQ(rocketsInFlight(), 2);
    EXPECT_EQ(world.pendingDelayedCalls(), before + 2);
    // Both land in the same check window; neither finds the targets met, so only the texts change.
    RoboTransformControler_KR38::carshitcount = 1;
    untilAfterShot(6.05);
    EXPECT_EQ(c->TotalCarstext->text, "1/2");
    EXPECT_FALSE(won());
}

TEST_F(OneShotTest, AFormWithoutARocketNozzleCannotFire) {
    startCombatLevel(0);
    const std::size_t before = world.pendingDelayedCalls();
    world.destroyNow(robot->transform().find("rocketnozzle"));
    EXPECT_FALSE(call(*c, "onfire")) << "the handler stops";
    EXPECT_EQ(rocketsInFlight(), 0);
    EXPECT_EQ(robotAnimator->triggerCount("fireplay"), 0);
    EXPECT_EQ(world.pendingDelayedCalls(), before);
    EXPECT_EQ(logWith("MissingReference in RoboTransformControler_KR38.onfire").size(), 1u);
}

TEST_F(OneShotTest, ARocketThatCannotBeFiredIsNoShot) {
    startCombatLevel(0);
    const std::size_t before = world.pendingDelayedCalls();
    robot->transform().find("rocketnozzle")->getComponent<ironshift::Rocketbombing>()->bullet = {};
    fire();
    EXPECT_EQ(robotAnimator->triggerCount("fireplay"), 0);
    EXPECT_EQ(world.pendingDelayedCalls(), before);
}

TEST_F(OneShotTest, TheLaunchersHookWithThePlaneSchedulesTheCheckWithoutAnAnimation) {
    startCombatLevel(5);
    become("plane");
    auto& planeAnimator = *plane->addComponent<Animator>();
    const std::size_t before = world.pendingDelayedCalls();
    ASSERT_TRUE(call(*c, "onfirewithweaponsystem"));
    EXPECT_EQ(world.pendingDelayedCalls(), before + 1);
    EXPECT_EQ(planeAnimator.triggerCount("fireplay"), 0);
    EXPECT_EQ(robotAnimator->triggerCount("fireplay"), 0);
}

TEST_F(OneShotTest, TargetsMetWithoutAPendingCheckWinOnlyAtTheNextShotsCheck) {
    startCombatLevel(0);
    RoboTransformControler_KR38::carshitcount = 1;
    RoboTransformControler_KR38::Monsterhitcount = 1;
    fire();
    untilAfterShot(6.05);
    EXPECT_FALSE(won());
    EXPECT_EQ(c->TotalCarstext->text, "1/2");
    RoboTransformControler_KR38::carshitcount = 2;
    seconds(10.0);
    EXPECT_FALSE(won()) << "no check was pending";
    fire();
    untilAfterShot(5.9);
    EXPECT_FALSE(won());
    untilAfterShot(6.05);
    EXPECT_TRUE(won());
}

// A level index outside the table leaves both targets at 0: a shot's check must not win such a
// level on the spot, so only the timer can end it.
TEST_F(OneShotTest, ALevelWithoutTargetsIsNeverWonByAShot) {
    startCombatLevel(10);
    EXPECT_EQ(c->TotalCarstext->text, "0/0");
    fire();
    untilAfterShot(6.05);
    EXPECT_EQ(c->TotalCarstext->text, "0/0");
    EXPECT_EQ(c->TotalMonstertext->text, "0/0");
    EXPECT_FALSE(won());
    EXPECT_EQ(eventCount("level_started_GP_Success_10"), 0);
}

}  // namespace combattest
