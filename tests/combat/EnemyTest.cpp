// Enemy soldiers: turning towards either of two targets within 60 units, death by the robot's
// hand on an empty health bar, and the automatic trigger of their weapons.
#include "CombatFixture.h"

#include "game/combat/EnemyShoot.h"
#include "game/combat/ShooterHealth.h"
#include "game/combat/WeaponController11.h"
#include "platform/ui/Image.h"

namespace combattest {

using ironshift::EnemyShoot;
using ironshift::EnemyShoot1;

// Builds one soldier with two targets parked out of reach, then moves a target, empties the health
// bar or sends a contact and checks the heading, the animation triggers and what is left in the
// world. Aiming needs steps of the world to take effect, while a touch is delivered at once and
// its removals follow in later steps. The aiming and health classes are template parameters, so
// the same setup serves both variants of each. The weapon trigger is tested without a soldier, by
// counting the delayed calls it queues.
class EnemyTest : public CombatTest {
protected:
    // A soldier at the origin facing +z with an animation, a weapon and a health bar.
    template <class Aim, class Health = ironshift::ShooterHealth1>
    Aim& soldier() {
        enemy = world.createObject("Soldier");
        Aim& aim = *enemy->addComponent<Aim>();
        animator = &*enemy->addComponent<Animator>();
        aim.anim = Ref<Animator>(animator->handle());
        aim.shoot = world.createObject("Rifle", enemy);
        first = world.createObject("Robot");
        second = world.createObject("Car");
        // At 500 units both targets are far beyond the range of 60, so the soldier keeps heading 0
        // until a test brings one closer.
        first->transform().setPosition({0, 0, 500});
        second->transform().setPosition({0, 0, 500});
        aim.Target = {first, second};
        ObjectRef bar = world.createObject("HealthBar");
        fill = &*bar->addComponent<Image>();
        health = &*enemy->addComponent<Health>();
        health->HealthBar = bar;
        return aim;
    }
    // Hands the contact straight to the soldier, so no colliders or physics steps are needed. A
    // new object is made per touch, and its tag is what the health check looks at.
    void touch(const char* tag) {
        ObjectRef hand = world.createObject("Hand");
        hand->setTag(tag);
        world.sendContact(enemy, Contact{hand}, true);
    }
    float heading() { return enemy->transform().eulerAngles().y; }

    ObjectRef enemy, first, second;
    // These raw pointers refer to components that the world owns. They are replaced by the next
    // soldier() call and must not be used once the object holding them is destroyed.
    Animator* animator = nullptr;
    Image* fill = nullptr;
    ironshift::EnemyHealthCheck* health = nullptr;
};

TEST_F(EnemyTest, ATargetJustInsideSixtyUnitsIsFacedAboutTheVerticalAxisOnly) {
    soldier<EnemyShoot>();
    first->transform().setPosition({60, 0, 0});
    frames(3);
    // The range is strict: 60 does not count and 59.9 does. A target on +x then gives a heading of
    // 90 degrees.
    EXPECT_NEAR(heading(), 0.0f, 1e-3f) << "exactly 60 units is out of range";
    EXPECT_EQ(logCount("looking1"), 0);

    first->transform().setPosition({59.9f, 0, 0});
    frames(2);
    EXPECT_NEAR(heading(), 90.0f, 1e-2f);

    first->transform().setPosition({0, 25.0f, -50.0f});  // above and behind, 55.9 units away
    frames(2);
    EXPECT_NEAR(heading(), 180.0f, 1e-2f);
    EXPECT_NEAR(enemy->transform().eulerAngles().x, 0.0f, 1e-3f) << "no tilt";
    EXPECT_NEAR(enemy->transform().eulerAngles().z, 0.0f, 1e-3f);
    expectNear(enemy->transform().position(), {0, 0, 0});
    EXPECT_GT(logCount("1"), 0);
}

// Both steps run and the later one overwrites the heading. The first target alone would give 90
// degrees, the second on -x gives 270.
TEST_F(EnemyTest, WithBothTargetsNearTheSecondWinsTheStep) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "EnemyShoot" : "EnemyShoot1");
        if (variant == 0) soldier<EnemyShoot>();
        else soldier<EnemyShoot1>();
        first->transform().setPosition({10, 0, 0});
        second->transform().setPosition({-10, 0, 0});
        frames(2);
        EXPECT_NEAR(heading(), 270.0f, 1e-2f);
        // Takes the first variant's soldier away, so that enemy and the heading refer to the new
        // one alone in the next pass.
        world.destroyNow(enemy);
    }
    EXPECT_GT(logCount("looking2"), 0) << "EnemyShoot1 names the second target";
}

TEST_F(EnemyTest, EnemyShootAimsInThePhysicsStepAndEnemyShoot1EveryFrame) {
    soldier<EnemyShoot>();
    first->transform().setPosition({10, 0, 0});
    world.step(0.01f);  // less than one physics step
    EXPECT_NEAR(heading(), 0.0f, 1e-3f);
    // Together with the 0.01 before it this makes 0.021 s, enough for one physics step to run and
    // turn the soldier.
    world.step(0.011f);
    EXPECT_NEAR(heading(), 90.0f, 1e-2f);
    world.destroyNow(enemy);

    soldier<EnemyShoot1>();
    first->transform().setPosition({10, 0, 0});
    world.step(0.01f);
    EXPECT_NEAR(heading(), 90.0f, 1e-2f);
}

TEST_F(EnemyTest, AMissingFirstTargetTurnsNothingButAOneEntryListStillTurnsToIt) {
    EnemyShoot& aim = soldier<EnemyShoot>();
    second->transform().setPosition({10, 0, 0});
    // An empty first entry is not skipped over: the second target is 10 units away on +x, but the
    // heading stays at 0 instead of going to 90.
    aim.Target = {ObjectRef{}, second};
    frames(2);
    EXPECT_NEAR(heading(), 0.0f, 1e-3f);
    // The two steps are independent: without a second entry the first is still faced.
    first->transform().setPosition({10, 0, 0});
    aim.Target = {first};
    frames(2);
    EXPECT_NEAR(heading(), 90.0f, 1e-2f);
    EXPECT_TRUE(logHas("looking1"));
}

TEST_F(EnemyTest, TheRobotsHandKillsOnlyOnAnEmptyBarAndOnlyOnce) {
    soldier<EnemyShoot>();
    const ObjectRef rifle = world.find("Rifle");
    // Almost empty is not empty: at 0.01 neither tag kills, though the log shows that the hand was
    // noticed.
    fill->fillAmount = 0.01f;
    touch("PlayerHand");
    touch("Player");
    frames(1);
    EXPECT_EQ(animator->triggerCount("Dead"), 0);
    EXPECT_TRUE(rifle);
    EXPECT_EQ(logCount("Collider:PlayerHand"), 1);

    fill->fillAmount = 0.0f;
    touch("PlayerHand");
    EXPECT_EQ(animator->triggerCount("Dead"), 1);
    frames(1);
    EXPECT_FALSE(rifle) << "the weapon goes at once";
    EXPECT_FALSE(enemy->getComponent<ironshift::ShooterHealth1>()) << "the check removed itself";
    touch("PlayerHand");
    EXPECT_EQ(animator->triggerCount("Dead"), 1);
    // The body outlasts the weapon by about five seconds: it is still there after 4.9 s and gone
    // after 5.1 s.
    seconds(4.9);
    EXPECT_TRUE(enemy);
    seconds(0.2);
    EXPECT_FALSE(enemy);
}

// Each touch on the empty bar ends in a logged missing reference instead of a death. Two touches
// give two entries, because the check does not remove itself as it does after a successful kill.
TEST_F(EnemyTest, EnemyShoot1IsNeverKilledByAHealthComponent) {
    soldier<EnemyShoot1, ironshift::ShooterHealth>();
    fill->fillAmount = 0.0f;
    touch("PlayerHand");
    touch("PlayerHand");
    frames(1);
    EXPECT_TRUE(world.find("Rifle"));
    EXPECT_TRUE(enemy->getComponent<ironshift::ShooterHealth>()) << "the check stays and repeats";
    EXPECT_EQ(logWith("MissingReference in ShooterHealth.onTrigger").size(), 2u);
}

TEST_F(EnemyTest, TheAutomaticTriggerAsksOnceASecondLaterForEachTargetInRange) {
    auto& trigger = make<ironshift::WeaponController11>("Gun");
    first = world.createObject("Robot");
    second = world.createObject("Car");
    first->transform().setPosition({0, 0, 59});
    second->transform().setPosition({0, 0, 30});
    trigger.target = {first, second};
    frames(1);
    // Taken after the first frame, so calls queued by then are part of the baseline. The next
    // frame adds two, for targets at 59 and 30 units; with the second moved to exactly 60 the
    // following frame adds one, making three. None comes due within these frames, so the number
    // just grows.
    const std::size_t before = world.pendingDelayedCalls();
    frames(1);
    EXPECT_EQ(world.pendingDelayedCalls(), before + 2);
    second->transform().setPosition({0, 0, 60});
    frames(1);
    EXPECT_EQ(world.pendingDelayedCalls(), before + 3);
}

}  // namespace combattest
