// Rigid bodies under real Bullet steps: gravity, kinematic bodies, forces in every mode, drag,
// and the bond between a body and its transform.

#include "PhysicsFixture.h"
#include "platform/physics/SphereCollider.h"

namespace physicstest {
namespace {

// Puts single bodies through fixed physics steps and compares the velocity and pose they end with
// to values worked out by hand. A test builds its bodies with the fixture's box or object helpers,
// sets fields or calls setters between steps, advances the world with steps, then reads the
// velocity from the body and the pose from its transform. One step is 0.02 s, so steps(50) is one
// second. The expected numbers rest on that step length and on the unit size of the default box.
constexpr float kG = kGravity;

TEST_F(PhysicsTest, GravityPullsOnlyBodiesThatUseIt) {
    struct Case {
        bool useGravity;
        float velocityAfterOneSecond;
    };
    for (const Case c : {Case{true, -kG}, Case{false, 0.0f}}) {
        SCOPED_TRACE(c.useGravity);
        Ref<RigidBody> rb = box("ball", {0.0f, 100.0f, 0.0f});
        rb->useGravity = c.useGravity;
        steps(50);
        EXPECT_NEAR(rb->velocity().y, c.velocityAfterOneSecond, 1e-3f);
        // The pose reaches the transform: about g t^2 / 2 lower (Bullet integrates step by step).
        const float fallen = 100.0f - rb->transform().position().y;
        // Speed is updated before position, so n steps of length dt fall g dt^2 n(n+1)/2. With n =
        // 50 and dt = 0.02 that is 0.51 g, which is the ideal 0.5 g times 1.02.
        EXPECT_NEAR(fallen, c.useGravity ? 0.5f * kG * 1.0f * 1.02f : 0.0f, 1e-2f);
        // Both cases start at the same point, so the first body has to be gone before the second
        // is made.
        world.destroyNow(rb->objectRef());
    }
}

TEST_F(PhysicsTest, GravityCanBeTurnedOffAndOnInFlight) {
    Ref<RigidBody> rb = box("ball", {0.0f, 100.0f, 0.0f});
    steps(10);
    rb->setUseGravity(false);
    const float vy = rb->velocity().y;
    steps(10);
    EXPECT_NEAR(rb->velocity().y, vy, 1e-5f);  // keeps its speed, gains none
    rb->setUseGravity(true);
    steps(10);
    // Ten steps are 0.2 s of renewed gravity on top of the speed kept while it was off.
    EXPECT_NEAR(rb->velocity().y, vy - kG * 0.2f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyDoesNotFallAndFollowsItsTransform) {
    Ref<RigidBody> rb = box("lift", {0.0f, 10.0f, 0.0f});
    rb->isKinematic = true;
    steps(50);
    // Compared exactly: stepping a kinematic body must not write even a rounded pose back to its
    // transform.
    EXPECT_EQ(rb->transform().position(), glm::vec3(0.0f, 10.0f, 0.0f));
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));

    // Moved by game code, it carries a box standing on it.
    Ref<RigidBody> rider = box("rider", {0.0f, 11.0f, 0.0f});
    steps(20);
    // Fifty moves of 0.02 lift it by 1, from 10 to 11. One small move per step lets the contact
    // push the rider up; a single jump of 1 would put the lift inside it.
    for (int i = 0; i < 50; ++i) {
        rb->transform().translate({0.0f, 0.02f, 0.0f}, Space::World);
        steps(1);
    }
    EXPECT_NEAR(rb->transform().position().y, 11.0f, 1e-4f);
    EXPECT_NEAR(rider->transform().position().y, 12.0f, 0.05f);
}

TEST_F(PhysicsTest, KinematicFlagFreezesAndReleasesABodyAtRunTime) {
    Ref<RigidBody> rb = box("car", {0.0f, 50.0f, 0.0f});
    steps(25);
    rb->setKinematic(true);
    // The pose is recorded one step after the switch, so that whatever the switch itself settles
    // is not taken for movement.
    steps(1);
    const glm::vec3 frozen = rb->transform().position();
    steps(50);
    EXPECT_EQ(rb->transform().position(), frozen);
    rb->setKinematic(false);
    steps(50);
    EXPECT_LT(rb->transform().position().y, frozen.y - 4.0f);
    // The half second of falling before the freeze must not come back. If that speed had been
    // kept, the result would be near -1.5 g.
    EXPECT_NEAR(rb->velocity().y, -kG, 0.05f);  // falls from rest again
}

TEST_F(PhysicsTest, ForceModesChangeTheVelocityByTheirOwnRule) {
    struct Case {
        const char* name;
        ForceMode mode;
        glm::vec3 push;
        float mass;
        glm::vec3 change;  // after one step
    };
    // Masses other than 1 show whether a mode divides by mass. Force gives 100 * 0.02 / 2 = 1,
    // while Acceleration gives 50 * 0.02 = 1 whatever the mass of 7.
    const Case cases[] = {
        {"impulse J/m", ForceMode::Impulse, {2.0f, 0.0f, 0.0f}, 4.0f, {0.5f, 0.0f, 0.0f}},
        {"velocity change", ForceMode::VelocityChange, {0.0f, 0.0f, 3.0f}, 4.0f, {0.0f, 0.0f, 3.0f}},
        {"force F dt/m", ForceMode::Force, {100.0f, 0.0f, 0.0f}, 2.0f, {1.0f, 0.0f, 0.0f}},
        {"acceleration a dt", ForceMode::Acceleration, {0.0f, 0.0f, 50.0f}, 7.0f, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<RigidBody> rb = box("body", {0.0f, 10.0f, 0.0f}, c.mass);
        rb->useGravity = false;
        // A starting velocity across the push shows that the push is added to the motion and does
        // not replace it.
        rb->setVelocity({0.0f, 1.0f, 0.0f});
        rb->addForce(c.push, c.mode);
        steps(1);
        const glm::vec3 dv = rb->velocity() - glm::vec3(0.0f, 1.0f, 0.0f);
        EXPECT_NEAR(dv.x, c.change.x, 1e-4f);
        EXPECT_NEAR(dv.y, c.change.y, 1e-4f);
        EXPECT_NEAR(dv.z, c.change.z, 1e-4f);
        // A force lasts one step only.
        steps(1);
        EXPECT_NEAR(glm::length(rb->velocity() - glm::vec3(0.0f, 1.0f, 0.0f) - dv), 0.0f, 1e-4f);
        world.destroyNow(rb->objectRef());
    }
}

TEST_F(PhysicsTest, ImpulseOnAKinematicBodyDoesNothing) {
    Ref<RigidBody> rb = box("frozen", {0.0f, 10.0f, 0.0f});
    rb->isKinematic = true;
    steps(1);
    // On a dynamic 1 kg body this would give 10 m/s, or 1 m of travel in the five steps that
    // follow.
    rb->addForce({10.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    steps(5);
    EXPECT_EQ(rb->transform().position(), glm::vec3(0.0f, 10.0f, 0.0f));
}

TEST_F(PhysicsTest, TorqueImpulseSpinsAndFreezeRotationStopsIt) {
    Ref<RigidBody> rb = box("spinner", {0.0f, 10.0f, 0.0f});
    rb->useGravity = false;
    // Any angular drag would pull the spin below the exact value checked after one step.
    rb->angularDrag = 0.0f;
    rb->addTorque({0.0f, 1.0f, 0.0f}, ForceMode::Impulse);
    steps(1);
    // A 1 kg unit cube has an inertia of 1/6 about each axis.
    EXPECT_NEAR(rb->angularVelocity().y, 6.0f, 1e-3f);
    rb->freezeRotation = true;
    steps(1);
    EXPECT_EQ(rb->angularVelocity(), glm::vec3(0.0f));
    // Taken after one step of spinning, so the held rotation is not simply the one the body
    // started with.
    const glm::quat held = rb->transform().rotation();
    rb->addTorque({0.0f, 5.0f, 0.0f}, ForceMode::Impulse);
    steps(10);
    EXPECT_EQ(rb->transform().rotation(), held);
}

TEST_F(PhysicsTest, DragSlowsExponentially) {
    Ref<RigidBody> rb = box("puck", {0.0f, 10.0f, 0.0f});
    rb->useGravity = false;
    rb->drag = 0.5f;
    rb->setVelocity({10.0f, 0.0f, 0.0f});
    steps(100);
    // Two seconds at 0.5 leave 10 * e^-1, about 3.68. Scaling by 1 - 0.5 * 0.02 in each step would
    // leave about 3.66, which the tolerance rejects.
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::exp(-0.5f * 2.0f), 0.01f);
}

TEST_F(PhysicsTest, GameCodeMovingATransformTeleportsItsBody) {
    Ref<RigidBody> rb = box("form", {0.0f, 10.0f, 0.0f});
    rb->useGravity = false;
    rb->setVelocity({1.0f, 0.0f, 0.0f});
    steps(10);
    rb->transform().setPosition({100.0f, 50.0f, 0.0f});
    rb->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    steps(10);
    // Ten steps at 1 m/s add 0.2 to the new x. The velocity stays along the world's x axis
    // although the body was turned by 90 degrees.
    EXPECT_NEAR(rb->transform().position().x, 100.2f, 1e-3f);  // went on from where it was put
    EXPECT_NEAR(rb->transform().position().y, 50.0f, 1e-4f);
    EXPECT_NEAR(rb->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, VelocitySetOnASpawnedCopyIsItsLaunchVelocity) {
    ObjectRef rocket = world.createTemplateObject("rocket");
    rocket->addComponent<SphereCollider>()->radius = 0.2f;
    rocket->addComponent<RigidBody>()->useGravity = false;
    ObjectRef copy = world.spawn(rocket, glm::vec3(0.0f, 5.0f, 0.0f));
    // Set before the copy has seen a single step; it must survive until the first one and then
    // carry the copy 20 m in one second.
    copy->getComponent<RigidBody>()->setVelocity({0.0f, 0.0f, 20.0f});
    steps(50);
    EXPECT_NEAR(copy->transform().position().z, 20.0f, 1e-3f);
    EXPECT_EQ(rocket->transform().position(), glm::vec3(0.0f));  // the template never moves
}

TEST_F(PhysicsTest, ADeactivatedObjectLeavesTheWorldAndComesBack) {
    ground();
    Ref<RigidBody> rb = box("crate", {0.0f, 0.5f, 0.0f});
    steps(5);
    // Later counts are compared with this one, so it does not matter how many bodies the ground
    // adds.
    const std::size_t bodies = physics().bodyCount();
    rb->object().setActive(false);
    steps(1);
    EXPECT_EQ(physics().bodyCount(), bodies - 1);
    EXPECT_FALSE(rb->inWorld());

    // While it is away, another body falls through where it stood.
    Ref<RigidBody> other = box("other", {0.0f, 3.0f, 0.0f});
    steps(40);
    // Resting on the floor puts its centre at 0.5. Had the crate still been there, it would have
    // stopped on top at about 1.5.
    EXPECT_NEAR(other->transform().position().y, 0.5f, 0.05f);
    world.destroyNow(other->objectRef());

    // Moved while it has no body in the world, so the new body has to start from the transform and
    // not from the old pose.
    rb->transform().setPosition({5.0f, 3.0f, 0.0f});
    rb->object().setActive(true);
    steps(60);
    EXPECT_NEAR(rb->transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);  // back, and landed on the ground
    EXPECT_EQ(physics().bodyCount(), bodies);

    world.destroy(rb->objectRef());
    steps(1);
    EXPECT_EQ(physics().bodyCount(), bodies - 1);
}

TEST_F(PhysicsTest, ADisabledRigidBodyLeavesItsCollidersAsScenery) {
    ground();
    Ref<RigidBody> rb = box("crate", {0.0f, 5.0f, 0.0f});
    steps(10);
    rb->setEnabled(false);
    steps(50);
    const float y = rb->transform().position().y;
    // A crate still falling would have reached the ground well within these 50 steps.
    EXPECT_GT(y, 4.0f);  // it stopped falling
    Ref<RigidBody> ball = box("ball", {0.0f, 8.0f, 0.0f});
    steps(100);
    EXPECT_NEAR(ball->transform().position().y, y + 1.0f, 0.05f);  // and stands in the way
}

TEST_F(PhysicsTest, ARigidBodyAddedAtRunTimeTakesOverTheObjectsColliders) {
    ObjectRef part = object("wheel", {0.0f, 20.0f, 0.0f});
    part->addComponent<BoxCollider>();
    steps(5);
    EXPECT_EQ(part->transform().position().y, 20.0f);  // scenery until now
    Ref<RigidBody> rb = part->addComponent<RigidBody>();
    // No step runs between adding the component and pushing it, so the impulse would be lost if
    // the body were only made at the next step.
    rb->addForce({0.0f, 0.0f, 3.0f}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-5f);  // the body exists at once
    steps(50);
    EXPECT_LT(part->transform().position().y, 16.0f);
    EXPECT_NEAR(part->transform().position().z, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, AColliderAddedToAMovingBodyKeepsItsMotion) {
    Ref<RigidBody> rb = box("ship", {0.0f, 50.0f, 0.0f});
    rb->useGravity = false;
    rb->setVelocity({2.0f, 0.0f, 0.0f});
    steps(5);
    auto sphere = rb->object().addComponent<SphereCollider>();
    // The offset sphere makes the combined shape lopsided. Neither the speed nor the transform may
    // jump: ten steps at 2 m/s still end at 0.4.
    sphere->center = {0.0f, 2.0f, 0.0f};
    steps(5);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
    EXPECT_NEAR(rb->transform().position().x, 0.4f, 1e-4f);
}

TEST_F(PhysicsTest, ScaledCollidersAreScaledShapes) {
    ground();
    ObjectRef o = object("tall", {0.0f, 5.0f, 0.0f});
    o->transform().setLocalScale({1.0f, 4.0f, 1.0f});
    o->addComponent<BoxCollider>();
    // Keeps the tall box from tipping over, which would change its resting height. An unscaled box
    // would rest at 0.5.
    o->addComponent<RigidBody>()->freezeRotation = true;
    steps(150);
    EXPECT_NEAR(o->transform().position().y, 2.0f, 0.05f);  // half of 4 above the floor
}

}  // namespace
}  // namespace physicstest
