// Hit points by tag, counting and wrecking, the player's death, player health and the mission-fail
// zones.
#include "CombatFixture.h"

#include "game/combat/MissionFail.h"
#include "game/combat/PlayerHealth.h"
#include "platform/audio/AudioSourceList.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/ui/Image.h"

namespace combattest {

using ironshift::DamageManager;
using ironshift::DamageManager1;

// Drives damage, death and mission failure inside a started level 0. Vehicle tests send
// ApplyDamage messages to tagged objects and follow the points down to the wreck, where the object
// is switched off and a static counter for trucks or cars goes up. The player's tests follow the
// same message to the failure dialog and its recorded event, which a fail zone under physics
// reaches as well. PlayerHealth takes no messages here: its fields are set and frames are run.
// Counters are read through the fixture, so a test that looks at differences has to take the old
// value first.
class DamageTest : public CombatLevelTest {
protected:
    void SetUp() override { startCombatLevel(0); }
    // The tag has to be set before the DamageManager is added: the hit points follow from the tag,
    // and tests read them without running a frame in between.
    ObjectRef vehicle(const std::string& name, const std::string& tag, glm::vec3 at = {30, 1, 30}) {
        ObjectRef o = world.createObject(name);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider>();
        o->addComponent<DamageManager>();
        return o;
    }
    DamageManager& hp(ObjectRef o) { return *o->getComponent<DamageManager>(); }
    // ASSERT_TRUE needs a void function and leaves only this helper when the object is gone; the
    // calling test goes on.
    void damage(ObjectRef o, int points) {
        ASSERT_TRUE(world.get(o)) << "gone";
        o->sendMessage("ApplyDamage", points);
    }
    // Hit sounds are played at a point: spatial, detached from any source.
    const std::vector<iron::DetachedSound>& hitSounds() { return iron::AudioSourceList::of(world).detached(); }
};

TEST_F(DamageTest, EachTagHasItsOwnHitPointsAndVehiclesAreCountedOnceAsTheyRunOut) {
    RoboTransformControler_KR38::carshitcount = 0;
    const struct {
        const char* tag;
        int points;
        bool truck;
    } cases[] = {{"tank", 300, true}, {"TrafficCar", 100, false}, {"Untagged", 100, false}, {"Enemy", 100, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.tag);
        // Trucks are not reset between the cases, so both counters are compared with their values
        // at the start of the pass.
        const int trucksBefore = monsters();
        const int carsBefore = cars();
        const ObjectRef v = vehicle(std::string("V_") + k.tag, k.tag);
        EXPECT_EQ(hp(v).HP, k.points);
        // One point short of the total: a tank goes from 300 to 1 and stays active, and the next
        // single point takes it to exactly 0, which already wrecks it.
        damage(v, k.points - 1);
        EXPECT_TRUE(v->activeSelf());
        damage(v, 1);
        EXPECT_FALSE(v->activeSelf()) << "wrecked at 0";
        EXPECT_EQ(monsters(), trucksBefore + (k.truck ? 1 : 0));
        EXPECT_EQ(cars(), carsBefore + (k.truck ? 0 : 1));
        // A vehicle's wreck leaves this flag false, while the player's death sets it.
        EXPECT_FALSE(field<bool>(hp(v), "checkonetime"));
        RoboTransformControler_KR38::carshitcount = 0;  // the frame step would cap the cars at 2
    }
}

TEST_F(DamageTest, AnExplosionAndADirectHitInOneStepCountTheVehicleOnce) {
    const ObjectRef car = vehicle("Car", "TrafficCar", {30, 1, 30});
    ObjectRef direct = world.createObject("Direct");
    direct->addComponent<ProjectileDamage>()->Damage = 100;
    ObjectRef blast = world.createObject("Blast");
    // 1.5 units from the car's centre, well inside the blast radius of 3.
    blast->transform().setPosition({31.5f, 1, 30});
    auto& explosive = *blast->addComponent<ProjectileDamage>();
    explosive.Damage = 100;
    explosive.ExplosionRadius = 3.0f;
    frames(1);
    // The blast wrecks the car; the direct hit of the same step still reaches its hit points.
    explosive.detonate({});
    direct->getComponent<ProjectileDamage>()->detonate(car);
    // The points go 100, 0, -100. The second hit is taken because 0 is not yet negative, and it
    // reaches the car although the wreck has switched it off, but it adds neither a count nor a
    // wreck.
    EXPECT_EQ(cars(), 1);
    EXPECT_EQ(hp(car).HP, -100) << "both hits arrived";
    EXPECT_EQ(countNamed("Wreck"), 1) << "one wreck";
}

TEST_F(DamageTest, NegativePointsIgnoreDamageWhileZeroStillTakesItWithItsSound) {
    const ObjectRef car = vehicle("Car", "TrafficCar");
    hp(car).HitSound = {AudioClip{"hit"}};
    // 0 is the lowest value that still takes damage: the first 5 points lead to -5, and from there
    // the second 5 change nothing.
    hp(car).HP = 0;
    damage(car, 5);
    EXPECT_EQ(hp(car).HP, -5);
    ASSERT_EQ(hitSounds().size(), 1u);
    EXPECT_EQ(hitSounds()[0].clip, AudioClip{"hit"});
    EXPECT_TRUE(hitSounds()[0].spatial) << "heard where the car is, fading with distance";
    expectNear(hitSounds()[0].position, car->transform().position());
    damage(car, 5);
    EXPECT_EQ(hp(car).HP, -5);
    EXPECT_EQ(hitSounds().size(), 1u) << "no sound for ignored damage";
}

TEST_F(DamageTest, AReactivatedVehicleStartsAgainAtFullPoints) {
    const ObjectRef truck = vehicle("Truck", "tank");
    damage(truck, 300);
    ASSERT_FALSE(truck->activeSelf());
    // Switching the object on sets the points anew from the tag, so the same truck can be wrecked
    // and counted a second time.
    truck->setActive(true);
    EXPECT_EQ(hp(truck).HP, 300);
    damage(truck, 300);
    EXPECT_EQ(monsters(), 2) << "counted again";
}

TEST_F(DamageTest, WithoutAWreckHandlerAVehicleIsNeverCounted) {
    world.destroyNow(world.findWithTag("controls"));  // takes the controller too; the count is a static
    const ObjectRef car = vehicle("Car", "TrafficCar");
    damage(car, 100);
    // The first hit brings the points to 0 and this one is still taken there, so the vehicle runs
    // out twice and even so is neither counted nor switched off.
    damage(car, 100);
    EXPECT_EQ(cars(), 0);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_FALSE(field<bool>(hp(car), "checkonetime"));
}

TEST_F(DamageTest, ThePlayerDiesAfter2000PointsAndEveryFurtherHitAsksForTheFailureAgain) {
    robot->setTag("Player");
    robot->addComponent<DamageManager>();
    EXPECT_EQ(hp(robot).HP, 2000);
    // Leaves 1 point, so the next hit lands on exactly 0.
    damage(robot, 1999);
    EXPECT_FALSE(dialogs->failed->activeSelf());
    damage(robot, 1);
    EXPECT_TRUE(dialogs->failed->activeSelf());
    EXPECT_EQ(logCount("attacked!!!"), 1);
    EXPECT_EQ(eventCount("level_started_GamePlay_Fail_0"), 1);
    EXPECT_TRUE(field<bool>(hp(robot), "checkonetime"));
    damage(robot, 0);  // at exactly 0 the hit is taken and the death runs again
    EXPECT_EQ(logCount("attacked!!!"), 2);
    EXPECT_EQ(eventCount("level_started_GamePlay_Fail_0"), 2);
    EXPECT_EQ(failureOpenings(), 1) << "the dialog opens once";
    // Time stands still behind the failure dialog; the removal waits for game time.
    world.time().timeScale = 1.0f;
    // No frame has run since the two deaths, so both fall at the same game time; the robot has to
    // vanish between 1.4 and 1.6 s after it.
    seconds(1.4);
    EXPECT_TRUE(robot);
    seconds(0.2);
    EXPECT_FALSE(robot);
}

TEST_F(DamageTest, DamageManager1TakesDamageButNeverDies) {
    const ObjectRef player = world.createObject("Dummy");
    player->setTag("Player");
    // With this component the Player tag gives 100 points, not the 2000 of DamageManager; a tank
    // has 300 with either.
    auto& points = *player->addComponent<DamageManager1>();
    EXPECT_EQ(points.HP, 100);
    player->sendMessage("ApplyDamage", 150);
    EXPECT_EQ(points.HP, -50);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FALSE(dialogs->failed->activeSelf());
    const ObjectRef truck = world.createObject("Truck");
    truck->setTag("tank");
    EXPECT_EQ(truck->addComponent<DamageManager1>()->HP, 300);
}

TEST_F(DamageTest, PlayerHealthFillsTheBarOutOfAHundredAndDiesOnce) {
    const ObjectRef holder = world.createObject("Health");
    auto& health = *holder->addComponent<ironshift::PlayerHealth>();
    auto& speaker = *holder->addComponent<AudioSource>();
    auto& bar = *world.createObject("Bar")->addComponent<Image>();
    health.healthProgress = Ref<Image>(bar.handle());
    // Tells the two possible scales apart: 50 of a fixed 100 fills half the bar, while 50 of
    // maxHealth would fill it.
    health.maxHealth = 50.0f;
    health.deathSound = AudioClip{"death"};
    health.particles = TemplateRef{world.createTemplateObject("DeathSparks")};
    frames(1);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.5f);
    EXPECT_FALSE(health.playerDead);
    health.currentHealth = 0.0f;
    // Several frames at zero health, so a death that ran again in a later frame would show up as a
    // second sound or a second set of sparks.
    frames(3);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.0f);
    EXPECT_TRUE(health.playerDead);
    EXPECT_EQ(speaker.oneShotCount(AudioClip{"death"}), 1);
    EXPECT_EQ(countNamed("DeathSparks"), 1);
}

TEST_F(DamageTest, PlayerHealthWithoutAnAudioSourceStillDies) {
    auto& health = *world.createObject("Health")->addComponent<ironshift::PlayerHealth>();
    // No health from the start, so the death comes without any field being changed later.
    health.maxHealth = 0.0f;
    health.particles = TemplateRef{world.createTemplateObject("DeathSparks")};
    frames(2);
    EXPECT_TRUE(health.playerDead);
    EXPECT_EQ(countNamed("DeathSparks"), 1);
}

// Under real physics: the player walks into a fail zone; a crate does not count.
TEST_F(DamageTest, EnteringAFailZoneOpensTheFailureDialogForThePlayerOnly) {
    ObjectRef zone = world.createObject("FailZone");
    zone->transform().setPosition({0, 0, 50});
    auto& volume = *zone->addComponent<BoxCollider>();
    volume.isTrigger = true;
    // Centred on z = 50, the zone reaches from z = 45 to 55; a mover starts at z = 40 with speed
    // 10 and is inside after about half a second.
    volume.size = {10, 10, 10};
    zone->addComponent<ironshift::MissionFail>();

    const auto mover = [&](const char* name, const char* tag) {
        ObjectRef o = world.createObject(name);
        o->setTag(tag);
        o->transform().setPosition({0, 0, 40});
        o->addComponent<CapsuleCollider>();
        auto& body = *o->addComponent<RigidBody>();
        body.useGravity = false;
        body.setVelocity({0, 0, 10});
        return o;
    };
    mover("Crate", "Untagged");
    // The crate is then at z = 50, the middle of the zone. It is also 10 units ahead of the
    // walker's starting place and equally fast, so the two do not collide.
    seconds(1.0);
    EXPECT_EQ(logCount("col"), 0);
    EXPECT_FALSE(dialogs->failed->activeSelf());

    mover("Walker", "Player");
    frames(60);  // the failure dialog stops time, so count frames
    EXPECT_EQ(logCount("col"), 1);
    EXPECT_TRUE(dialogs->failed->activeSelf());
    EXPECT_EQ(eventCount("level_started_GamePlay_Fail_0"), 1);
    EXPECT_EQ(failureOpenings(), 1);

    // Dying in the zone afterwards asks again: the event is recorded, the dialog stays as it is.
    ObjectRef walker = world.find("Walker");
    // The component finds the Player tag already set and starts with 2000 points, so this one call
    // uses them up. It is a direct call and needs no frame, as time is stopped.
    walker->addComponent<DamageManager>()->ApplyDamage(2000);
    EXPECT_EQ(eventCount("level_started_GamePlay_Fail_0"), 2);
    EXPECT_EQ(failureOpenings(), 1);
}

}  // namespace combattest
