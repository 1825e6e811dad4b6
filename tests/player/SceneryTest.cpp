// The small components that animate parts of the scene every frame.
#include "PlayerFixture.h"

#include "game/player/Lookat.h"
#include "game/player/Tranformationplayer.h"
#include "game/player/Transformback_Tire.h"
#include "game/player/animationchecker.h"
#include "platform/packages/BikeController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Animator.h"

namespace playertest {

using ironshift::animationchecker;
using ironshift::Lookat;
using ironshift::Tranformationplayer;
using ironshift::Transformback_Tire;

class SceneryTest : public PlayerTest {};

TEST_F(SceneryTest, AnimationcheckerWritesRunspeedOfItsSettingEveryFrame) {
    const struct {
        int speed;
        float runspeed;
    } cases[] = {{1, 1.0f}, {2, -1.0f}, {0, 0.0f}, {3, 0.0f}, {-1, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        ObjectRef o = object("runner");
        Animator& anim = *o->addComponent<Animator>();
        animationchecker& checker = *o->addComponent<animationchecker>();
        checker.speed = c.speed;
        anim.setFloat("runspeed", 7.0f);
        frames();
        EXPECT_EQ(anim.getFloat("runspeed"), c.runspeed);
        anim.setFloat("runspeed", 7.0f);  // whatever else writes it, the next frame puts it back
        frames();
        EXPECT_EQ(anim.getFloat("runspeed"), c.runspeed);
    }
}

TEST_F(SceneryTest, LookatTurnsForwardTowardsThePlayerAsItMoves) {
    ObjectRef player = object("player");
    ObjectRef watcher = object("watcher");
    watcher->transform().setPosition({0, 0, 0});
    watcher->addComponent<Lookat>()->player = player;

    for (const glm::vec3 where : {glm::vec3{10, 0, 0}, glm::vec3{0, 0, -5}, glm::vec3{3, 4, 0}}) {
        player->transform().setPosition(where);
        frames();
        const glm::vec3 forward = watcher->transform().forward();
        const glm::vec3 wanted = glm::normalize(where);
        EXPECT_NEAR(forward.x, wanted.x, 1e-4f);
        EXPECT_NEAR(forward.y, wanted.y, 1e-4f);
        EXPECT_NEAR(forward.z, wanted.z, 1e-4f);
    }
}

TEST_F(SceneryTest, TranformationplayerSetsAndClearsStart) {
    ObjectRef figure = object("robotTransform");
    Animator& anim = *figure->addComponent<Animator>();
    Tranformationplayer& player = *figure->addComponent<Tranformationplayer>();
    frames();
    EXPECT_TRUE(call(player, "play_transformation"));
    EXPECT_TRUE(anim.getBool("start"));
    EXPECT_TRUE(call(player, "off_transformation"));
    EXPECT_FALSE(anim.getBool("start"));
}

// The figure waits inactive in the scene until the robot first turns into the car; a vehicle
// switch asks it to play before that, and must find the controller all the same.
TEST_F(SceneryTest, TranformationplayerOnAFigureThatNeverStartedStillPlays) {
    ObjectRef figure = object("robotTransform", false);
    Animator& anim = *figure->addComponent<Animator>();
    Tranformationplayer& player = *figure->addComponent<Tranformationplayer>();
    frames();
    player.play_transformation();
    EXPECT_TRUE(anim.getBool("start"));
}

// The wheel turns by the physics step x 10 x the bike's speed each frame: 0.02 x 10 x 36 km/h
// gives 7.2 degrees a frame.
TEST_F(SceneryTest, WheelSpinsWithTheBikesSignedSpeed) {
    const struct {
        float metresPerSecond;
        float degreesAfterFiveFrames;
    } cases[] = {{10.0f, 36.0f}, {-10.0f, 324.0f}, {0.0f, 0.0f}};
    for (const auto& k : cases) {
        SCOPED_TRACE("speed " + std::to_string(k.metresPerSecond) + " m/s");
        world.unloadScene();
        ObjectRef bike = object("bike");
        bike->addComponent<BoxCollider>();
        RigidBody& body = *bike->addComponent<RigidBody>();
        body.useGravity = false;  // in free flight nothing slows the bike down
        const Ref<BikeController> controller = bike->addComponent<BikeController>();
        ObjectRef wheel = object("wheel");
        wheel->addComponent<Transformback_Tire>()->bikeScript = controller;
        frames();
        body.setVelocity({0, 0, k.metresPerSecond});
        frames(3);
        ASSERT_NEAR(controller->currentSpeed(), k.metresPerSecond * 3.6f, 1e-3f);
        wheel->transform().setLocalEulerAngles({0, 0, 0});
        frames(5);
        expectNear(wheel->transform().localEulerAngles(), {k.degreesAfterFiveFrames, 0, 0}, 1e-2f);
    }
}

}  // namespace playertest
