// The form buttons' entry: the lock of the flying vehicles, the current form, landing first.
#include "LevelFixture.h"

#include "game/player/Carflycontroler.h"
#include "game/player/Roboflycontroler.h"

namespace playertest {

// Checks what happens at the moment a form button is pressed: whether the request is refused,
// ignored or turned into a switch, and what is tidied up first. Tests bring the level to a
// starting form with startLevel() and become(), press a form, then step to times measured from
// that press. Refused and ignored requests are recognised by what stays the same, such as the log,
// the sounds and the running routines.
class TransformEntryTest : public LevelTest {};

// Indices 0 and 4 are locked and 5 and 9 are open. So are -1 and 10, which means that the lock is
// not a plain "below 5" comparison.
TEST_F(TransformEntryTest, HelicopterAndPlaneAreLockedUpToLevelFiveFromAnyForm) {
    const struct {
        int level;
        const char* from;
        const char* wanted;
        bool locked;
    } cases[] = {
        {0, "robot", "helicopter", true},  {4, "robot", "plane", true},   {4, "car", "helicopter", true},
        {4, "bike", "plane", true},        {5, "robot", "plane", false},  {5, "car", "helicopter", false},
        {9, "robot", "helicopter", false}, {-1, "robot", "plane", false}, {10, "robot", "helicopter", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string("level index ") + std::to_string(k.level) + ", " + k.from + " to " + k.wanted);
        world.unloadScene();
        // Level index and flight flags are statics that outlive a scene, so they are reset between
        // unloading and the next start.
        registry.resetStatics();
        startLevel(k.level);
        if (k.from != std::string("robot")) become(k.from);
        const ObjectRef from = current();
        // Position, sound count and log are taken after become(), whose own switch moves the form,
        // plays sounds and writes lines.
        const glm::vec3 at = from->transform().position();
        const int sounds = transformSounds();
        world.log().clear();

        press(k.wanted);
        if (!k.locked) {
            EXPECT_FALSE(c->UnlockHeliplane_text->activeSelf());
            untilAfterPress(4.0);
            EXPECT_EQ(current()->name(), k.wanted);
            continue;
        }
        EXPECT_TRUE(c->UnlockHeliplane_text->activeSelf());
        EXPECT_TRUE(world.log().lines().empty()) << "no hologram, no switch";
        // 1.95 and 2.05 s bracket the notice's 2 s. The check at 4 s then lies beyond the end of a
        // switch, so one that had started anyway would be seen.
        untilAfterPress(1.95);
        EXPECT_TRUE(c->UnlockHeliplane_text->activeSelf());
        untilAfterPress(2.05);
        EXPECT_FALSE(c->UnlockHeliplane_text->activeSelf());
        untilAfterPress(4.0);
        EXPECT_EQ(current(), from);
        EXPECT_TRUE(from->activeSelf());
        expectNear(from->transform().position(), at);
        EXPECT_EQ(transformSounds(), sounds);
        EXPECT_TRUE(uiShown());
    }
}

TEST_F(TransformEntryTest, PressingTheCurrentFormDoesNothing) {
    startLevel(5);
    press("robot");
    EXPECT_EQ(world.pendingDelayedCalls(), 0u);
    EXPECT_EQ(world.runningRoutines(), 0u);
    EXPECT_TRUE(robot->activeSelf());
    EXPECT_TRUE(uiShown());

    for (const char* form : {"car", "bike", "helicopter", "plane"}) {
        SCOPED_TRACE(form);
        become(form);
        // Unlike the fresh robot above, a form just reached may still have routines running from
        // its arrival, so the count is compared with itself and not with zero.
        const std::size_t routines = world.runningRoutines();
        world.log().clear();
        press(form);
        EXPECT_EQ(world.runningRoutines(), routines);
        EXPECT_TRUE(world.log().lines().empty());
        EXPECT_TRUE(current()->activeSelf());
    }
}

// "car" and "truck" name the same slot, but the entry compares names: asking for the truck
// while the object named "car" is current runs a whole switch back into the car.
TEST_F(TransformEntryTest, AskingForTruckWhileCarIsCurrentIsAFullSwitch) {
    startLevel(0, "car");
    become("car");
    // The car must return to exactly this place, without the one unit of lift it gets when
    // arriving from the robot.
    const glm::vec3 at = car->transform().position();
    press("truck");
    EXPECT_TRUE(body(car).isKinematic);
    EXPECT_EQ(logCount("hologramforcar"), 1);
    untilAfterPress(3.6);
    EXPECT_EQ(current(), car);
    EXPECT_TRUE(car->activeSelf());
    expectNear(car->transform().position(), at);
    EXPECT_FALSE(body(car).isKinematic);
    expectView(car, 10, 4);
}

TEST_F(TransformEntryTest, ASwitchStartedWhileFlyingLandsFirst) {
    for (const char* from : {"robot", "car"}) {
        SCOPED_TRACE(from);
        world.unloadScene();
        registry.resetStatics();
        startLevel(0);
        if (from != std::string("robot")) become(from);
        takeOff();
        seconds(0.5);
        ASSERT_TRUE(Controller::flymode);
        // Each target differs from the form in flight, and neither is a locked vehicle at level
        // index 0, so the press does start a switch.
        press(from == std::string("robot") ? "bike" : "robot");
        EXPECT_FALSE(Controller::flymode);
        // The flags of both fly controllers must be down, whichever form was flying, since they
        // are shared statics.
        EXPECT_FALSE(ironshift::Roboflycontroler::car_trans_check);
        EXPECT_FALSE(ironshift::Carflycontroler::car_trans_check);
        EXPECT_FALSE(ironshift::Carflycontroler::car_trans_up_check);
        EXPECT_TRUE(c->flyuibtns[0]->activeSelf());
        EXPECT_FALSE(c->flyuibtns[1]->activeSelf());
        EXPECT_TRUE(body(formNamed(from)).useGravity);
        untilAfterPress(4.0);
        EXPECT_NE(current()->name(), from);
    }
}

}  // namespace playertest
