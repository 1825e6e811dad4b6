// Projectiles in real physics steps: homing onto a moving target, explosions over a radius,
// owners spared, trigger zones flown through.

#include "PackagesFixture.h"
#include "platform/packages/HomingMover.h"
#include "platform/packages/ProjectileDamage.h"
#include "platform/packages/ProjectileMover.h"
#include "platform/packages/StraightMover.h"
#include "platform/physics/SphereCollider.h"

namespace packagestest {
namespace {

class ProjectileTest : public PackagesTest {
protected:
    ProjectileTest() { explosion = world.createTemplateObject("blast"); }

    // A missile template as a launcher would use it: a small ball on a gravity-free body.
    template <class Mover>
    ObjectRef missileTemplate(float explosionRadius = 0.0f) {
        ObjectRef m = world.createTemplateObject("missile");
        m->addComponent<SphereCollider>()->radius = 0.2f;
        m->addComponent<RigidBody>()->useGravity = false;
        auto mover = m->addComponent<Mover>();
        mover->Speed = 25.0f;
        auto damage = m->addComponent<ProjectileDamage>();
        damage->Damage = 40;
        damage->ExplosionRadius = explosionRadius;
        damage->Explosion = TemplateRef{explosion};
        return m;
    }
    // Spawns a copy as the launcher does: owner on both components, target on the mover.
    ObjectRef fire(ObjectRef templ, glm::vec3 at, glm::vec3 direction, ObjectRef owner = {}, ObjectRef target = {}) {
        ObjectRef copy = world.spawn(templ, at, lookRotation(direction));
        copy->getComponent<ProjectileDamage>()->Owner = owner;
        auto mover = copy->getComponent<ProjectileMover>();
        mover->Owner = owner;
        mover->Target = target;
        return copy;
    }
    int blasts() const {
        int n = 0;
        for (const ObjectRef& r : world.roots()) n += r->name() == "blast" ? 1 : 0;
        return n;
    }

    ObjectRef explosion;
};

TEST_F(ProjectileTest, AHomingMissileHitsATargetThatCrossesItsPathAndAStraightOneMisses) {
    struct Case {
        const char* name;
        bool homing;
        int hits;
    };
    for (const Case c : {Case{"homing", true, 1}, Case{"straight", false, 0}}) {
        SCOPED_TRACE(c.name);
        ObjectRef truck = target("truck", {-15.0f, 0.0f, 20.0f}, {2.0f, 2.0f, 4.0f});
        Ref<RigidBody> body = truck->addComponent<RigidBody>();
        body->mass = 2000.0f;
        body->useGravity = false;
        body->setVelocity({8.0f, 0.0f, 0.0f});

        ObjectRef templ = c.homing ? missileTemplate<HomingMover>() : missileTemplate<StraightMover>();
        if (c.homing) templ->getComponent<HomingMover>()->TurnRate = 180.0f;
        ObjectRef missile = fire(templ, {0.0f, 0.0f, 0.0f}, kForward, {}, truck);
        frames(150);
        EXPECT_EQ(hitsOn(truck), c.hits);
        EXPECT_EQ(truck->getComponent<DamageLog>()->total, 40 * c.hits);
        EXPECT_EQ(static_cast<bool>(missile), !c.homing);  // a hit removes it; a miss flies on
        EXPECT_EQ(blasts(), c.hits);
        world.unloadScene();
        explosion = world.createTemplateObject("blast");
    }
}

// A vehicle's pivot lies on the road under its wheels; a locked missile fired from 1.3 m that
// steered at it would dive into the road short of it. It steers at the body instead.
TEST_F(ProjectileTest, AHomingMissileSteersAtItsTargetsBodyNotAtItsPivotOnTheRoad) {
    ground();
    ObjectRef truck = object("truck", {0.0f, 0.0f, 60.0f});
    Ref<BoxCollider> box = truck->addComponent<BoxCollider>();
    box->center = {0.0f, 2.0f, 0.0f};
    box->size = {3.0f, 3.6f, 5.0f};
    truck->addComponent<DamageLog>();
    ObjectRef templ = missileTemplate<HomingMover>();
    templ->getComponent<HomingMover>()->TurnRate = 180.0f;
    fire(templ, {0.0f, 1.3f, 0.0f}, kForward, {}, truck);
    frames(200);
    EXPECT_EQ(hitsOn(truck), 1) << "it hit the road";

    // Where a shot aims: the solid colliders' centre, else the middle of what is drawn, else the pivot.
    EXPECT_NEAR(glm::distance(bodyCentre(*truck), glm::vec3(0.0f, 2.0f, 60.0f)), 0.0f, 1e-4f);
    ObjectRef bare = object("bare", {5.0f, 0.0f, 5.0f});
    EXPECT_NEAR(glm::distance(bodyCentre(*bare), glm::vec3(5.0f, 0.0f, 5.0f)), 0.0f, 1e-4f);
}

TEST_F(ProjectileTest, AHomingMissileFliesStraightOnceItsTargetIsGone) {
    ObjectRef decoy = target("decoy", {30.0f, 0.0f, 30.0f});
    ObjectRef missile = fire(missileTemplate<HomingMover>(), {0.0f, 0.0f, 0.0f}, kForward, {}, decoy);
    frames(10);
    const glm::quat turned = missile->transform().rotation();
    EXPECT_GT(glm::dot(missile->transform().forward(), kRight), 0.1f);  // it was turning towards the decoy
    decoy->setActive(false);                                            // wrecked vehicles are deactivated, not destroyed
    frames(10);
    EXPECT_EQ(missile->transform().rotation(), turned);
    world.destroy(decoy);
    frames(10);
    EXPECT_EQ(missile->transform().rotation(), turned);
    EXPECT_TRUE(missile);
}

TEST_F(ProjectileTest, AnExplosionDamagesEverythingWithinItsRadiusOnceAndNothingOutside) {
    ObjectRef wall = target("wall", {0.0f, 0.0f, 10.0f}, {6.0f, 6.0f, 1.0f});
    ObjectRef near = target("near", {3.0f, 0.0f, 8.0f});
    ObjectRef twoColliders = target("twoColliders", {-2.0f, 2.0f, 8.0f});
    twoColliders->addComponent<SphereCollider>()->center = {0.0f, 0.5f, 0.0f};
    ObjectRef rolling = target("rolling", {0.0f, -3.0f, 7.0f});
    rolling->addComponent<RigidBody>()->useGravity = false;
    ObjectRef far = target("far", {12.0f, 0.0f, 9.0f});
    ObjectRef behind = target("behind", {0.0f, 0.0f, -8.0f});

    fire(missileTemplate<StraightMover>(5.0f), {0.0f, 0.0f, 0.0f}, kForward);
    frames(60);
    EXPECT_EQ(hitsOn(wall), 1);
    EXPECT_EQ(hitsOn(near), 1);
    EXPECT_EQ(hitsOn(twoColliders), 1);
    EXPECT_EQ(hitsOn(rolling), 1);
    EXPECT_EQ(hitsOn(far), 0);
    EXPECT_EQ(hitsOn(behind), 0);
    EXPECT_EQ(blasts(), 1);
}

TEST_F(ProjectileTest, NoProjectileDamagesItsOwner) {
    // The shooter: a body with a collider, its muzzle inside that collider.
    ObjectRef shooter = target("shooter", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    ObjectRef arm = target("arm", {0.0f, 1.5f, 0.0f});
    arm->transform().setParent(shooter);
    ObjectRef muzzle = object("muzzle", {0.0f, 0.0f, 0.5f}, shooter);
    ObjectRef wall = target("wall", {0.0f, 0.0f, 6.0f}, {4.0f, 4.0f, 1.0f});

    ObjectRef templ = missileTemplate<StraightMover>(8.0f);
    const glm::vec3 at = muzzle->transform().position();
    ObjectRef first = fire(templ, at, kForward, shooter);
    frames(2);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->transform().position().x, 0.0f, 1e-4f);  // the shooter's collider did not push it
    EXPECT_NEAR(first->transform().position().y, 0.0f, 1e-4f);
    frames(30);
    EXPECT_FALSE(first);
    EXPECT_EQ(hitsOn(wall), 1);

    // Two shots at once touch each other first; that sets neither off.
    fire(templ, at, kForward, shooter);
    fire(templ, at, kForward, shooter);
    frames(30);
    EXPECT_EQ(hitsOn(wall), 3);
    EXPECT_EQ(hitsOn(shooter), 0);
    EXPECT_EQ(hitsOn(arm), 0);
}

TEST_F(ProjectileTest, FlyingThroughATriggerZoneIsNoHit) {
    ObjectRef zone = object("zone", {0.0f, 0.0f, 5.0f});
    auto volume = zone->addComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = glm::vec3(3.0f);
    zone->addComponent<DamageLog>();
    ObjectRef wall = target("wall", {0.0f, 0.0f, 12.0f}, {4.0f, 4.0f, 1.0f});
    fire(missileTemplate<StraightMover>(), {0.0f, 0.0f, 0.0f}, kForward);
    frames(60);
    EXPECT_EQ(hitsOn(zone), 0);
    EXPECT_EQ(hitsOn(wall), 1);
}

TEST_F(ProjectileTest, ATriggerMissileStillHitsSolidThings) {
    ObjectRef templ = missileTemplate<StraightMover>();
    templ->getComponent<SphereCollider>()->isTrigger = true;
    ObjectRef wall = target("wall", {0.0f, 0.0f, 8.0f}, {4.0f, 4.0f, 1.0f});
    fire(templ, {0.0f, 0.0f, 0.0f}, kForward);
    frames(40);
    EXPECT_EQ(hitsOn(wall), 1);
}

TEST_F(ProjectileTest, AProjectileWithoutABodyFliesByItsTransformAndEndsWithItsLifeTime) {
    ObjectRef templ = world.createTemplateObject("bullet");
    auto mover = templ->addComponent<StraightMover>();
    mover->Speed = 10.0f;
    mover->LifeTime = 1.0f;
    ObjectRef shot = world.spawn(templ, glm::vec3(0.0f), lookRotation(kRight));
    frames(25);
    ASSERT_TRUE(shot);
    EXPECT_NEAR(shot->transform().position().x, 5.0f, 1e-3f);
    frames(26);
    EXPECT_FALSE(shot);
}

}  // namespace
}  // namespace packagestest
