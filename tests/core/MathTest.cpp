// The conventions of space, as tables.

#include <gtest/gtest.h>

#include "platform/core/MathConventions.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"

namespace {

using namespace iron;

// Compares axis by axis, so tol bounds the error on each component and not the distance between
// the points. Angles get no wrapping here: 359.9999 against 0 fails.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, EulerAnglesApplyZThenXThenY) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;  // where local +z ends up
        glm::vec3 up;       // where local +y ends up
    };
    // The row {90,90,0} pins the order down. Pitch takes +z to -y and +y to +z; yaw then leaves -y
    // alone and takes +z to +x, giving up = (1,0,0). With yaw first, forward would end at +x
    // instead.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},     // yaw right
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},    // positive pitch noses down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},    // roll to the left
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},   // pitch first, then yaw
        {{0, 90, 90}, {1, 0, 0}, {-0.0f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        const glm::quat q = eulerToQuat(c.euler);
        expectNear(q * kForward, c.forward);
        // A zero up vector in the table means that the row checks forward only, as the last one
        // does.
        if (glm::length(c.up) > 0.5f) expectNear(q * kUp, c.up);
    }
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        glm::vec3 in;
        glm::vec3 out;
    };
    // Each angle comes back shifted by whole turns into 0 to 360, so -10 reads 350 and 370 reads
    // 10. The pitches stay within 30 degrees of level; past 90 the same rotation could also be
    // written as a different triple, and no single answer could be expected.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{10, 20, 30}, {10, 20, 30}},   {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},      {{0, 370, 0}, {0, 10, 0}},      {{0, 0, -45}, {0, 0, 315}},
        {{-30, 123, -45}, {330, 123, 315}}, {{0, 180, 0}, {0, 180, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        // The tolerance is in degrees and looser than the default, because the angles go through a
        // quaternion and back.
        expectNear(quatToEuler(eulerToQuat(c.in)), c.out, 2e-3f);
    }
}

TEST(Math, LookRotationPointsForwardAtTheTarget) {
    struct Case {
        glm::vec3 direction;
        glm::vec3 euler;
    };
    // The directions need not have unit length, which is why the check below normalizes them
    // before comparing.
    const Case cases[] = {
        {{0, 0, 5}, {0, 0, 0}},
        {{3, 0, 0}, {0, 90, 0}},
        {{0, 0, -1}, {0, 180, 0}},
        {{-1, 0, 0}, {0, 270, 0}},
        {{0, 1, 1}, {315, 0, 0}},  // looking up is a negative pitch
        {{0, -1, 1}, {45, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::quat q = lookRotation(c.direction);
        expectNear(q * kForward, glm::normalize(c.direction));
        expectNear(quatToEuler(q), c.euler, 2e-3f);
        // Forward alone does not fix the roll: half a turn about it would still pass the first
        // check but would point up downwards.
        EXPECT_GT((q * kUp).y, -1e-5f);  // stays upright
    }
    // Straight up still gives a valid rotation.
    expectNear(lookRotation({0, 2, 0}) * kForward, {0, 1, 0});
}

TEST(Math, AngleInterpolationTakesTheShortWay) {
    struct Case {
        float a, b, t, expected;
    };
    // Results are the start plus the clamped share of the shortest signed turn, and they are not
    // wrapped: 350 to 10 is +20, half of it gives 360 and not 0. Exactly half a turn goes the
    // positive way, so 0 to 180 gives 90 and not -90.
    const Case cases[] = {
        {0, 350, 0.5f, -5},      // 10 degrees the other way, not 350
        {350, 10, 0.5f, 360},    // across 0
        {10, 350, 1.0f, -10},
        {0, 90, 0.5f, 45},
        {0, 90, 2.0f, 90},       // t is clamped
        {0, 90, -1.0f, 0},
        {90, 90, 0.3f, 90},
        {0, 180, 0.5f, 90},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(lerpAngle(c.a, c.b, c.t), c.expected, 1e-4f) << c.a << " -> " << c.b << " @" << c.t;
    }
    // The difference is signed from the first angle to the second: 350 - 10 = 340, less a full
    // turn is -20.
    EXPECT_NEAR(deltaAngle(10, 350), -20, 1e-4f);
    EXPECT_FLOAT_EQ(lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(wrapAngle(-30), 330);
}

TEST(Math, TransformTranslateRotateAndLookAt) {
    TypeRegistry registry;
    World world(registry);
    Transform& t = world.createObject("o")->transform();
    t.setEulerAngles({0, 90, 0});
    t.translate({0, 0, 2});  // own forward is world +x
    expectNear(t.position(), {2, 0, 0});
    t.translate({0, 0, 2}, Space::World);
    expectNear(t.position(), {2, 0, 2});
    // Adds to the yaw of 90 already set, hence 180.
    t.rotate({0, 90, 0});
    expectNear(t.eulerAngles(), {0, 180, 0});
    // The object stands at (2,0,2), so this target lies straight along world +z.
    t.lookAt({2, 0, 10});
    expectNear(t.forward(), {0, 0, 1});
    // The direction to its own position has zero length and cannot be normalized, so the heading
    // of the previous call has to remain.
    t.lookAt(t.position());  // on the spot: nothing changes
    expectNear(t.forward(), {0, 0, 1});
}

// placement() stands in for position() and localToWorld() where both are read each frame, so it
// has to give the very same bits, not merely close values.
TEST(Math, PlacementIsExactlyPositionAndLocalToWorld) {
    TypeRegistry registry;
    World world(registry);
    ObjectRef root = world.createObject("root");
    root->transform().setLocalPosition({3.1f, -0.7f, 12.9f});
    root->transform().setLocalEulerAngles({0, 37, 0});
    ObjectRef middle = world.createObject("middle", root);
    middle->transform().setLocalPosition({-1.3f, 0.2f, 4.4f});
    middle->transform().setLocalEulerAngles({11, -83, 5});
    middle->transform().setLocalScale({1.5f, 0.8f, 2.2f});
    ObjectRef leaf = world.createObject("leaf", middle);
    leaf->transform().setLocalPosition({0.31f, 1.7f, -2.9f});
    leaf->transform().setLocalEulerAngles({-4, 129, 17});
    leaf->transform().setLocalScale({0.36f, 0.36f, 0.36f});
    // EXPECT_EQ compares without tolerance. The chain covers an object without a parent, one level
    // and two levels, with uneven scale in the middle, so doing the float operations in another
    // order is likely to show.
    for (const ObjectRef& o : {root, middle, leaf}) {
        const Transform& t = o->transform();
        const Transform::Placement placed = t.placement();
        EXPECT_EQ(placed.position, t.position()) << o->name();
        EXPECT_EQ(placed.localToWorld, t.localToWorld()) << o->name();
    }
}

TEST(Math, WorldToScreenOriginIsBottomLeft) {
    TypeRegistry registry;
    registerRenderTypes(registry);
    World world(registry);
    ObjectRef camObj = world.createObject("cam");
    Ref<Camera> cam = camObj->addComponent<Camera>();
    cam->pixelSize = {800, 600};
    // The point lies on the camera's axis, so x and y are half of 800 and 600, and z is the
    // distance in front of the camera.
    const glm::vec3 centre = cam->worldToScreen({0, 0, 10});
    expectNear(centre, {400, 300, 10});
    EXPECT_GT(cam->worldToScreen({0, 1, 10}).y, 300.0f);  // up is up the screen
    EXPECT_GT(cam->worldToScreen({1, 0, 10}).x, 400.0f);  // right is right
    // The sign of z is what tells a caller that a point is behind the camera; x and y alone do not
    // say so.
    EXPECT_LT(cam->worldToScreen({0, 0, -10}).z, 0.0f);   // behind the camera
}

}  // namespace
