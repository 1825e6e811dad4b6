// The robot's walk: the joystick's strokes become the walk floats and the footstep loop, and the
// pose follows the shared fly mode.
#include "PlayerFixture.h"

#include "game/player/JoyStickHandler.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "platform/audio/AudioSource.h"
#include "platform/packages/JoystickEvents.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/render/Animator.h"

namespace playertest {

using ironshift::JoyStickHandler;
using Controller = ironshift::RoboTransformControler_KR38;
using Kind = AudioSource::Request::Kind;

// Feeds joystick strokes to a JoyStickHandler and reads back what it does to the Animator and the
// AudioSource on the same object. Most strokes are published straight into the world's
// JoystickEvents stream; one test drives a real TouchJoystick, which publishes them itself. A new
// handler has its soundcheck flag set and keeps its first stroke silent, so tests about sound use
// up that stroke first. Controller::flymode is static state that the tests write directly, and the
// handler reads it both on events and in each frame.
class WalkTest : public PlayerTest {
protected:
    WalkTest() {
        ObjectRef robot = object("robot");
        this->robot = robot;
        anim = &*robot->addComponent<Animator>();
        audio = &*robot->addComponent<AudioSource>();
        handler = &*robot->addComponent<JoyStickHandler>();
        // The handler plays through this reference, so it must point to the same source whose
        // requests the tests count.
        handler->audio = Ref<AudioSource>(audio->handle());
        handler->footstepsound = AudioClip{"footsteps"};
        frames();
    }
    // Events as the joystick package sends them.
    void move(glm::vec2 axes, const char* joystick = "playerjoystick") {
        // Subscribers react inside publish: the tests check the result right after the call, with
        // no frame between.
        JoystickEvents::of(world).publish({JoystickEvent::Kind::Move, joystick, axes});
    }
    void release(glm::vec2 axes = {0, 0}, const char* joystick = "playerjoystick") {
        JoystickEvents::of(world).publish({JoystickEvent::Kind::MoveEnd, joystick, axes});
    }
    // The clip is compared too, because a release clears it and the next stroke has to set it
    // again.
    bool looping() { return audio->isPlaying() && audio->loop && audio->clip == handler->footstepsound; }
    glm::vec2 walk() { return {anim->getFloat("horizontal"), anim->getFloat("vertical")}; }
    // Counts Play and Stop requests alike, so a needless restart of the loop shows up here though
    // isPlaying() would stay true.
    std::size_t requests() { return audio->requests().size(); }

    ObjectRef robot;
    Animator* anim = nullptr;
    AudioSource* audio = nullptr;
    JoyStickHandler* handler = nullptr;
};

TEST_F(WalkTest, FirstStrokeIsSilentThenEveryStrokeLoopsFootstepsAndEveryReleaseStopsThem) {
    EXPECT_TRUE(field<bool>(*handler, "soundcheck"));
    move({0.2f, 0.9f});
    EXPECT_EQ(requests(), 0u) << "the first stroke after the start plays no footsteps";
    EXPECT_EQ(walk(), glm::vec2(0.2f, 0.9f));
    // It is the release that ends the silent phase, not the move, so a lone release() is enough to
    // get past it in the tests below.
    release({0.0f, 0.1f});
    EXPECT_FALSE(field<bool>(*handler, "soundcheck"));
    EXPECT_EQ(walk(), glm::vec2(0.0f, 0.1f)) << "the release writes the axes it reports";

    for (int stroke = 0; stroke < 2; ++stroke) {
        SCOPED_TRACE("stroke " + std::to_string(stroke));
        // Counted afresh for each stroke, so requests left by earlier ones do not matter: one Play
        // makes before + 1, the Stop makes before + 2.
        const std::size_t before = requests();
        move({-0.5f, 0.5f});
        move({-0.6f, 0.4f});  // dragging does not restart the loop
        EXPECT_TRUE(looping());
        EXPECT_FLOAT_EQ(audio->volume, 0.1f);
        ASSERT_EQ(requests(), before + 1);
        EXPECT_EQ(audio->requests().back().kind, Kind::Play);
        EXPECT_EQ(walk(), glm::vec2(-0.6f, 0.4f));
        EXPECT_FALSE(anim->getBool("flymode"));

        release();
        EXPECT_FALSE(audio->isPlaying());
        EXPECT_FALSE(audio->clip);
        ASSERT_EQ(requests(), before + 2);
        EXPECT_EQ(audio->requests().back().kind, Kind::Stop);
    }
}

TEST_F(WalkTest, OtherJoysticksDoNotWalk) {
    release();  // past the silent first stroke
    const std::size_t before = requests();
    move({1, 1}, "firejoystick");
    EXPECT_EQ(requests(), before);
    EXPECT_EQ(walk(), glm::vec2(0, 0));
    release({1, 1}, "firejoystick");
    EXPECT_FALSE(anim->getBool("flymode")) << "on the ground another joystick's release changes nothing";

    Controller::flymode = true;
    // The pose is forced wrong and no frame is run, since a frame would itself copy the fly mode
    // to the animator; only the release can set it right.
    anim->setBool("flymode", false);
    release({1, 1}, "firejoystick");
    EXPECT_TRUE(anim->getBool("flymode")) << "in flight another joystick's release only sets the pose";
    EXPECT_EQ(walk(), glm::vec2(0, 0));
}

TEST_F(WalkTest, FlyingKeepsTheLoopAndTheWalkAsTheyWereUntilTheFirstReleaseAfterLanding) {
    release();
    // The loop has to be running before take-off, or there would be nothing for the flight to
    // leave alone.
    move({0.3f, 0.7f});
    ASSERT_TRUE(looping());

    Controller::flymode = true;
    // One frame without any joystick event carries the shared flag to the animator.
    frames();
    EXPECT_TRUE(anim->getBool("flymode"));
    move({-1, -1});
    EXPECT_EQ(walk(), glm::vec2(0.3f, 0.7f)) << "the stick in flight sets no walk floats";
    // The axes differ from the 0.3 and 0.7 of the stroke on the ground, so a write during flight
    // would be seen.
    release({-1, -1});
    EXPECT_TRUE(looping()) << "a release in flight leaves the footsteps playing";
    EXPECT_EQ(walk(), glm::vec2(0.3f, 0.7f));

    Controller::flymode = false;
    frames();
    EXPECT_FALSE(anim->getBool("flymode")) << "landing switches the pose without a stroke";
    EXPECT_EQ(walk(), glm::vec2(0.3f, 0.7f));
    EXPECT_TRUE(looping());
    release();
    EXPECT_FALSE(audio->isPlaying());
}

TEST_F(WalkTest, FollowsThePlayerJoystickOfThePackageWhileEnabled) {
    ObjectRef pad = object("p_joystick");
    TouchJoystick& stick = *pad->addComponent<TouchJoystick>();
    stick.joystickName = "playerjoystick";
    // Keys and gamepad are off so that setAxes() alone moves the stick.
    stick.useKeys = false;
    stick.useGamepad = false;
    frames();
    const auto stroke = [&](glm::vec2 axes) {
        stick.setAxes(axes);
        // The stick is held for three frames so that its moves are published; the release then
        // gets a frame of its own.
        frames(3);
        stick.release();
        frames();
    };
    stroke({0.4f, -0.8f});
    EXPECT_FALSE(audio->isPlaying()) << "the first stroke is silent";
    EXPECT_EQ(walk(), glm::vec2(0, 0)) << "the release reports the stick at rest";
    stick.setAxes({0.4f, -0.8f});
    frames(3);
    EXPECT_TRUE(looping());
    EXPECT_EQ(walk(), glm::vec2(0.4f, -0.8f));
    stick.release();
    frames();
    EXPECT_FALSE(audio->isPlaying());

    // Disabled, it hears nothing; enabled again, it listens again.
    handler->setEnabled(false);
    const std::size_t before = requests();
    stick.setAxes({1, 1});
    frames(2);
    EXPECT_EQ(requests(), before);
    EXPECT_EQ(walk(), glm::vec2(0, 0));
    // Let go while the handler is still disabled, so the next stroke starts from a stick at rest.
    stick.release();
    frames();
    handler->setEnabled(true);
    stroke({0.1f, 0.1f});
    // The silent first stroke does not come back with enabling: this stroke makes a Play and a
    // Stop at once.
    EXPECT_EQ(requests(), before + 2) << "one loop started and stopped";

    // Destroyed, it leaves the stream.
    world.destroy(robot);
    // The destruction gets a frame to take effect before the subscribers are counted.
    frames();
    EXPECT_EQ(JoystickEvents::of(world).subscriberCount(), 0u);
}

}  // namespace playertest
