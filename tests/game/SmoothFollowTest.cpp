// The follow camera's step, run in the late-frame phase.
#include "GameFixture.h"

#include "game/player/SmoothFollow.h"
#include "platform/core/MathConventions.h"

namespace gametest {

using ironshift::SmoothFollow;

// Each test gets a new camera and target. The tests set them up, step whole frames and then read
// the camera's transform, so they check where the camera ends up, not how the component works it
// out.
class SmoothFollowTest : public GameTest {
protected:
    SmoothFollowTest() : cam(make<SmoothFollow>("Main Camera")), target(object("target")) {}

    glm::vec3 camPos() const { return cam.transform().position(); }
    float camHeading() const { return cam.transform().eulerAngles().y; }
    // The camera looks at `point` when its forward axis points there.
    void expectLooksAt(const glm::vec3& point) const {
        // The dot product of two unit vectors is the cosine of the angle between them, so 0.9999
        // allows about 0.8 degrees of error. The point must not be the camera's own position:
        // normalizing a zero vector gives NaN, and the check would fail.
        const glm::vec3 towards = glm::normalize(point - camPos());
        EXPECT_GT(glm::dot(cam.transform().forward(), towards), 0.9999f);
    }

    SmoothFollow& cam;
    ObjectRef target;
};

TEST_F(SmoothFollowTest, WithoutTargetTheCameraStays) {
    cam.transform().setPosition({3, 4, 5});
    cam.transform().setEulerAngles({0, 30, 0});
    frames(10);
    // Position must match exactly because nothing may write it; the heading gets a tolerance since
    // it is read back as Euler angles.
    EXPECT_EQ(camPos(), glm::vec3(3, 4, 5));
    EXPECT_NEAR(camHeading(), 30.0f, 1e-3f);
}

TEST_F(SmoothFollowTest, StaysBehindAndAboveEasingHeightAndLookingAtTarget) {
    target->transform().setPosition({0, 10, 0});
    cam.CameraSwitch(target, 8.0f, 3.0f);
    frames();
    // Heading 0 both ways: straight behind at the distance, the height eased by 2/60 of the way.
    EXPECT_NEAR(camPos().x, 0.0f, 1e-4f);
    EXPECT_NEAR(camPos().z, -8.0f, 1e-4f);
    // The wanted height is 10 + 3 = 13, so one frame from height 0 reaches 13 * 2/60, about 0.433.
    EXPECT_NEAR(camPos().y, 13.0f * (2.0f / 60.0f), 1e-4f);
    expectLooksAt({0, 10, 0});
    frames(600);
    EXPECT_NEAR(camPos().y, 13.0f, 1e-3f);
}

TEST_F(SmoothFollowTest, TurnsTheShortWayRound) {
    cam.CameraSwitch(target, 5.0f, 2.0f);
    frames();
    target->transform().setEulerAngles({0, 350, 0});
    frames();
    // One step of 3/60 of the 10-degree gap, turning backwards through 0.
    EXPECT_NEAR(camHeading(), 360.0f - 10.0f * (3.0f / 60.0f), 1e-2f);
    // Each step closes 1/20 of the remaining gap, so the heading falls from 359.5 towards 350. The
    // long way round would pass through headings below 349.9, which the check in each frame
    // catches.
    for (int i = 0; i < 300; ++i) {
        frames();
        ASSERT_GE(camHeading(), 349.9f) << "swung the long way at frame " << i;
    }
    EXPECT_NEAR(camHeading(), 350.0f, 1e-2f);
}

TEST_F(SmoothFollowTest, HeadingOffsetIsAddedToTheTargetHeading) {
    cam.X = 90.0f;
    cam.rotationDamping = 60.0f;  // a factor of 1: no easing
    cam.CameraSwitch(target, 4.0f, 0.0f);
    frames();
    EXPECT_NEAR(camHeading(), 90.0f, 1e-2f);
    // At heading 90 the camera faces +x, so 4 units behind the target is x = -4.
    EXPECT_NEAR(camPos().x, -4.0f, 1e-4f);
}

TEST_F(SmoothFollowTest, AtTimeScaleZeroOnlyThePlaceFollows) {
    cam.CameraSwitch(target, 6.0f, 2.0f);
    frames(30);
    const float heading = camHeading();
    const float height = camPos().y;

    // With no scaled time the easing factors become 0, so heading and height hold while the
    // position behind the target is still recomputed.
    world.time().timeScale = 0.0f;
    target->transform().setPosition({20, 5, 7});
    target->transform().setEulerAngles({0, 120, 0});
    frames();
    EXPECT_NEAR(camHeading(), heading, 1e-3f);
    EXPECT_NEAR(camPos().y, height, 1e-4f);
    // The expected place uses the camera's old heading, not the target's new 120 degrees. Only x
    // and z of it are compared, as the height is held separately.
    const glm::vec3 behind = glm::vec3(20, 5, 7) - iron::eulerToQuat({0, heading, 0}) * iron::kForward * 6.0f;
    EXPECT_NEAR(camPos().x, behind.x, 1e-4f);
    EXPECT_NEAR(camPos().z, behind.z, 1e-4f);
    expectLooksAt({20, 5, 7});
}

TEST_F(SmoothFollowTest, RetargetsSetTargetDistanceAndHeight) {
    cam.playercam = object("playercam");
    cam.playercam1 = object("playercam1");
    cam.truck_camrotation = object("truck_camrotation");
    struct Case {
        void (*op)(SmoothFollow&);
        ObjectRef SmoothFollow::*target;
        float distance;
        float height;
    };
    const Case cases[] = {{[](SmoothFollow& c) { c.player_cams(); }, &SmoothFollow::playercam, 0.0f, 0.0f},
                          {[](SmoothFollow& c) { c.player_cams1(); }, &SmoothFollow::playercam1, 9.0f, 3.0f},
                          {[](SmoothFollow& c) { c.Truck_Cam_rotation(); }, &SmoothFollow::truck_camrotation, 4.52f, 1.79f}};
    for (const Case& k : cases) {
        // One camera runs through the cases in turn without a frame between, so each call must
        // overwrite all three values at once.
        k.op(cam);
        EXPECT_EQ(cam.target, cam.*k.target);
        EXPECT_FLOAT_EQ(cam.distance, k.distance);
        EXPECT_FLOAT_EQ(cam.height, k.height);
    }
}

TEST_F(SmoothFollowTest, PlayerCamsPutsTheCameraOnTheTargetAndEasesToItsHeight) {
    cam.playercam = target;
    target->transform().setPosition({4, 6, -2});
    cam.transform().setPosition({0, 0, 0});
    cam.player_cams();
    frames();
    EXPECT_NEAR(camPos().x, 4.0f, 1e-4f);
    EXPECT_NEAR(camPos().z, -2.0f, 1e-4f);
    EXPECT_NEAR(camPos().y, 6.0f * (2.0f / 60.0f), 1e-4f);
    frames(600);
    EXPECT_NEAR(camPos().y, 6.0f, 1e-3f);
}

TEST_F(SmoothFollowTest, ANewDistanceSnapsAtOnce) {
    cam.CameraSwitch(target, 5.0f, 0.0f);
    frames(5);
    cam.CameraSwitch(target, 27.5f, 0.0f);
    frames();
    // Only x and z are measured, so height cannot count towards the distance. A single frame must
    // cover the whole change from 5 to 27.5.
    EXPECT_NEAR(glm::length(glm::vec2(camPos().x, camPos().z)), 27.5f, 1e-3f);
}

TEST_F(SmoothFollowTest, DisabledFollowLeavesTheCameraAlone) {
    cam.CameraSwitch(target, 5.0f, 2.0f);
    frames();
    const glm::vec3 before = camPos();
    cam.setEnabled(false);
    target->transform().setPosition({50, 0, 0});
    frames(5);
    EXPECT_EQ(camPos(), before);
}

}  // namespace gametest
