// The game's frame loop running the level scene offscreen, with SDL events pushed onto SDL's own
// queue between its frames: a click on a button's laid-out rect runs its listener at either
// window size, two fingers steer and fire at once, a key and a gamepad stick move the joystick,
// and Escape opens the pause dialog, which a click on Resume closes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "InputFixture.h"
#include "game/GameTypes.h"
#include "game/level/startmission_KR38.h"
#include "game/state/GlobalScripts.h"
#include "platform/app/run/FrameLoop.h"
#include "platform/app/run/RenderSystems.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/render/Animator.h"
#include "platform/render/gl/GlContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"

namespace inputtest {
namespace {

// Runs steps at the end of chosen frames of the loop (counted from 1 once armed): what they push
// onto SDL's queue the loop takes in at its next pass, before the next frame.
class Timeline : public System {
public:
    void at(int frame, std::function<void()> step) { steps_[frame].push_back(std::move(step)); }
    // Counting starts here; the frames before are the level's start.
    void arm() { armed_ = true; }
    void frameEnd(World&) override {
        if (!armed_) return;
        if (const auto due = steps_.find(++frame_); due != steps_.end()) {
            for (const auto& step : due->second) step();
        }
    }
    int last() const { return steps_.empty() ? 0 : steps_.rbegin()->first; }

private:
    std::map<int, std::vector<std::function<void()>>> steps_;
    int frame_ = 0;
    bool armed_ = false;
};

class FrameLoopEventsTest : public ::testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        Checked<std::unique_ptr<GlContext>> opened = GlContext::create({.size = GetParam(), .offscreen = true});
        if (!opened) GTEST_SKIP() << "no offscreen OpenGL: " << opened.error();
        gl = std::move(opened).value();
        WorldConfig config;
        config.registerGame = ironshift::registerGameTypes;
        config.assetDir = IRONSHIFT_ASSET_DIR;
        built = std::make_unique<WorldBuilder>(config);
        installRendering(world(), IRONSHIFT_ASSET_DIR);
        installInput(world());
        world().services().provide(timeline);
        ironshift::GlobalScripts::CurrLevelIndex = 0;
        ASSERT_TRUE(built->loadScene("The City 1"));
        // The mission begins from its dialog; then play runs, as the level's start leaves it.
        built->runFrames(90);
        if (const ObjectRef start = at("/Canvas/DialogMission/StartButton"); start->activeInHierarchy()) {
            ASSERT_TRUE(start->getComponent<Button>()->press());
        }
        built->runFrames(60);
        ironshift::startmission_KR38::again = false;
        stick = TouchJoystick::find(world(), "playerjoystick");
        ASSERT_TRUE(stick);
    }
    void TearDown() override {
        if (built) {
            EXPECT_TRUE(world().log().errors().empty()) << world().log().errors().front();
        }
        // The render systems' GL objects go while their context is current.
        built.reset();
        gl.reset();
    }

    World& world() { return built->world(); }
    ObjectRef at(const std::string& path) { return world().findByPath(path); }
    // Runs the loop until the timeline's last step, one frame per render as offscreen runs go.
    void run() {
        FrameLoopOptions options;
        options.frames = timeline->last();
        options.paced = false;
        FrameLoop loop(*built, *gl, std::move(options));
        timeline->arm();
        EXPECT_EQ(loop.run().frames, timeline->last());
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void click(glm::ivec2 point) {
        push(mouseButtonEvent(true, point.x, point.y));
        push(mouseButtonEvent(false, point.x, point.y));
    }
    // A finger event at a pixel of the window.
    void finger(Uint32 type, SDL_FingerID id, glm::vec2 pixel) {
        const glm::vec2 size(GetParam());
        push(fingerEvent(type, id, pixel.x / size.x, pixel.y / size.y));
    }
    // The centre of an object's rect as the canvas lays it out for the window.
    glm::ivec2 centreOf(const std::string& path) {
        for (const UiElement& e : layoutUi(world(), glm::vec2(GetParam()))) {
            if (e.object == at(path)) return glm::ivec2(e.rect.center());
        }
        ADD_FAILURE() << path << " is not on screen";
        return glm::ivec2(-1);
    }
    bool flying() { return at("/robot")->getComponent<Animator>()->getBool("flymode"); }

    std::unique_ptr<GlContext> gl;
    std::unique_ptr<WorldBuilder> built;
    std::shared_ptr<Timeline> timeline = std::make_shared<Timeline>();
    Ref<TouchJoystick> stick;
};

TEST_P(FrameLoopEventsTest, AClickOnAButtonsRectRunsItsListener) {
    const Ref<Button> fly = at("/Canvas/GameControls/FlyButton")->getComponent<Button>();
    const int presses = fly->pressCount();
    // A click on the open street first: no button lies there, nothing happens.
    timeline->at(1, [&] { click(glm::ivec2(glm::vec2(GetParam()) * glm::vec2(0.5f, 0.3f))); });
    // A click is a press in one frame and the release in the next (the mouse is one finger).
    timeline->at(3, [&] {
        EXPECT_EQ(fly->pressCount(), presses);
        EXPECT_FALSE(flying());
        click(centreOf("/Canvas/GameControls/FlyButton"));
    });
    timeline->at(4, [&] {
        EXPECT_EQ(fly->pressCount(), presses + 1);
        EXPECT_TRUE(flying()) << "Fly's listener took off";
    });
    run();
}

TEST_P(FrameLoopEventsTest, TwoFingersAtOnceSteerWithTheStickAndFire) {
    const glm::vec4 area = stick->area;
    const glm::vec2 size(GetParam());
    const glm::vec2 down = glm::vec2(area.x + area.z * 0.5f, area.y + area.w * 0.5f) * size;
    const glm::vec2 pushed = down - glm::vec2(0.0f, stick->radius);
    const Ref<Button> fire = at("/Canvas/GameControls/FireButton")->getComponent<Button>();
    const int shots = fire->pressCount();
    const glm::vec3 start = at("/robot")->transform().position();

    timeline->at(1, [&] { finger(SDL_FINGERDOWN, 7, down); });
    timeline->at(2, [&] {
        finger(SDL_FINGERMOTION, 7, pushed);
        finger(SDL_FINGERDOWN, 9, glm::vec2(centreOf("/Canvas/GameControls/FireButton")));
    });
    timeline->at(3, [&] {
        EXPECT_TRUE(stick->held());
        EXPECT_NEAR(stick->vertical(), 1.0f, 1e-3f);
        EXPECT_EQ(fire->pressCount(), shots + 1) << "fire took the second finger";
        if (const Ref<HoldButton> hold = at("/Canvas/GameControls/FireButton")->getComponent<HoldButton>()) {
            EXPECT_TRUE(hold->held()) << "a fire button that keeps firing is held while its finger stays";
        }
    });
    timeline->at(20, [&] {
        EXPECT_GT(glm::distance(at("/robot")->transform().position(), start), 1.0f) << "the stick walked the robot";
        finger(SDL_FINGERUP, 9, glm::vec2(centreOf("/Canvas/GameControls/FireButton")));
    });
    timeline->at(21, [&] {
        EXPECT_TRUE(stick->held()) << "lifting the fire finger leaves the stick held";
        finger(SDL_FINGERUP, 7, pushed);
    });
    timeline->at(22, [&] { EXPECT_FALSE(stick->held()); });
    run();
}

TEST_P(FrameLoopEventsTest, AFingerHeldOnShootThroughATakeOffShootsAgainOnceTheControlsAreBack) {
    const Ref<HoldButton> shoot = at("/Canvas/GameControls/WeaponFireButton")->getComponent<HoldButton>();
    glm::vec2 on;
    timeline->at(1, [&] {
        on = glm::vec2(centreOf("/Canvas/GameControls/WeaponFireButton"));
        finger(SDL_FINGERDOWN, 5, on);
    });
    timeline->at(2, [&] {
        EXPECT_TRUE(shoot->held());
        push(keyEvent(SDL_SCANCODE_F, true));
    });
    timeline->at(3, [&] {
        push(keyEvent(SDL_SCANCODE_F, false));
        EXPECT_TRUE(flying());
        EXPECT_FALSE(shoot->held()) << "the controls hide for the climb";
    });
    // The climb takes two seconds; then the controls are back under the same finger.
    timeline->at(140, [&] {
        EXPECT_TRUE(at("/Canvas/GameControls")->activeSelf());
        EXPECT_TRUE(shoot->held());
        finger(SDL_FINGERUP, 5, on);
    });
    timeline->at(141, [&] { EXPECT_FALSE(shoot->held()); });
    run();
}

TEST_P(FrameLoopEventsTest, AKeyAndAGamepadStickMoveTheJoystick) {
    timeline->at(1, [&] { push(keyEvent(SDL_SCANCODE_D, true)); });
    timeline->at(2, [&] {
        EXPECT_EQ(stick->axes(), glm::vec2(1.0f, 0.0f));
        push(keyEvent(SDL_SCANCODE_D, false));
    });
    timeline->at(3, [&] {
        EXPECT_FALSE(stick->held());
        push(axisEvent(0, SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed away from the player
    });
    timeline->at(4, [&] {
        EXPECT_NEAR(stick->vertical(), 1.0f, 1e-3f);
        push(axisEvent(0, SDL_CONTROLLER_AXIS_LEFTY, 0));
    });
    timeline->at(5, [&] { EXPECT_FALSE(stick->held()); });
    run();
}

TEST_P(FrameLoopEventsTest, EscapeOpensThePauseDialogAndAClickOnResumeClosesIt) {
    timeline->at(1, [&] {
        push(keyEvent(SDL_SCANCODE_ESCAPE, true));
        push(keyEvent(SDL_SCANCODE_ESCAPE, false));
    });
    timeline->at(2, [&] {
        EXPECT_TRUE(at("/Canvas/paused")->activeInHierarchy());
        EXPECT_EQ(world().time().timeScale, 0.0f);
        click(centreOf("/Canvas/paused/ResumeButton"));
    });
    timeline->at(3, [&] {
        EXPECT_FALSE(at("/Canvas/paused")->activeInHierarchy());
        EXPECT_EQ(world().time().timeScale, 1.0f);
    });
    run();
}

INSTANTIATE_TEST_SUITE_P(Windows, FrameLoopEventsTest, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(800, 480)),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
}  // namespace inputtest
