// "Watch again": a level won by keys is played once more from the run's own input in a second
// world, which ends in the state the level ended in, while the live world waits untouched under
// its dialog; input during the replay ends it and reaches nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "game/GameTypes.h"
#include "game/level/GameDialogs_KR38.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "game/replay/RunDigest.h"
#include "game/state/GlobalScripts.h"
#include "platform/app/host/DataFolder.h"
#include "platform/app/run/RunTheater.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/replay/RunFile.h"
#include "platform/replay/RunRecorder.h"
#include "platform/ui/UiLayout.h"

namespace {

using namespace iron;

constexpr float kFrame = 1.0f / 60.0f;

class WatchAgainTest : public ::testing::Test {
protected:
    static WorldConfig levelWorld() {
        WorldConfig config;
        config.registerGame = ironshift::registerGameTypes;
        config.assetDir = IRONSHIFT_ASSET_DIR;
        config.seed = 11;
        return config;
    }

    WatchAgainTest() : built(levelWorld()), theater(std::make_shared<RunTheater>(levelWorld())) {
        theater->beginBeforeLoad(built);
        EXPECT_TRUE(built.loadScene("The City 1"));
        theater->sceneLoaded(built.world().activeSceneName());
        theater->install(built);
    }
    ~WatchAgainTest() override { theater->uninstall(built); }

    World& world() { return built.world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) theater->stepFrame(built, kFrame);
    }
    bool successShown() {
        const Ref<ironshift::GameDialogs_KR38> dialogs = world().findObjectOfType<ironshift::GameDialogs_KR38>();
        return dialogs && world().get(dialogs->success) != nullptr && world().get(dialogs->success)->activeInHierarchy();
    }
    // The mission's Start by Enter, then a rocket a second down the street until the level is won.
    void winLevelOne() {
        frames(2);
        world().input().tapKey(Key::Enter);
        frames(1);
        for (int shot = 0; shot < 40 && !successShown(); ++shot) {
            world().input().tapKey(Key::Space);
            frames(60);
        }
        ASSERT_TRUE(successShown());
        frames(2);
    }
    // Frames until the replay has ended (at most `limit`); the frames it took.
    int framesUntilTheReplayEnds(int limit) {
        int n = 0;
        for (; n < limit && theater->watching(); ++n) frames(1);
        return n;
    }

    WorldBuilder built;
    std::shared_ptr<RunTheater> theater;
};

TEST_F(WatchAgainTest, AWonLevelPlaysAgainToItsEndStateWhileTheLiveLevelWaitsUntouched) {
    winLevelOne();
    ASSERT_TRUE(theater->canWatch());
    const StateDigest before = ironshift::runDigest(world());
    const std::uint64_t liveFrames = world().time().frameCount;

    ASSERT_TRUE(theater->watch());
    frames(1);  // builds the second world and catches up to the Start
    ASSERT_NE(theater->replayWorld(), nullptr);
    frames(1);
    // The replay is drawn, with its badge; the live world has none and has not moved on.
    World& shown = theater->shown(world());
    EXPECT_EQ(&shown, theater->replayWorld());
    EXPECT_TRUE(shown.find("Replay Badge"));
    EXPECT_FALSE(world().find("Replay Badge"));
    EXPECT_NE(ironshift::runDigest(shown), before);

    framesUntilTheReplayEnds(5000);
    ASSERT_FALSE(theater->watching());
    ASSERT_TRUE(theater->lastWatch().has_value());
    const WatchReport& report = *theater->lastWatch();
    EXPECT_TRUE(report.reachedEnd);
    EXPECT_TRUE(report.endMatched) << report.difference;
    EXPECT_GT(report.framesShown, 60 * 10);
    EXPECT_EQ(&theater->shown(world()), &world());

    // The live level is as it was: the same state, shared counters and frame, the dialog up.
    EXPECT_EQ(ironshift::runDigest(world()), before);
    EXPECT_EQ(world().time().frameCount, liveFrames);
    EXPECT_EQ(ironshift::RoboTransformControler_KR38::Monsterhitcount, 1);
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.0f);
    EXPECT_TRUE(successShown());
    // ... and plays on from there; the level can be watched again.
    frames(5);
    EXPECT_EQ(world().time().frameCount, liveFrames + 5);
    EXPECT_TRUE(theater->canWatch());
}

// Each would press the dialog's Next (the focused control, or the one under the finger), which
// loads the next level; during a replay it ends the replay and nothing else.
TEST_F(WatchAgainTest, AKeyAButtonOrATouchDuringTheReplayEndsItAndPressesNothingOnTheDialog) {
    winLevelOne();
    if (world().find("HouseAd Interstitial")) {
        world().input().tapKey(Key::Escape);
        frames(2);
    }
    const StateDigest before = ironshift::runDigest(world());
    glm::vec2 next{0.0f};
    for (const UiElement& e : layoutUi(world(), world().input().screenSize())) {
        if (e.object == world().findByPath("/Canvas/success/NextButton")) next = e.rect.position + e.rect.size * 0.5f;
    }
    ASSERT_NE(next, glm::vec2(0.0f));
    const std::vector<std::pair<const char*, std::function<void()>>> presses = {
        {"Enter", [&] { world().input().tapKey(Key::Enter); }},
        {"the gamepad's A",
         [&] {
             world().input().queueButtonDown(GamepadButton::A);
             world().input().queueButtonUp(GamepadButton::A);
         }},
        {"a finger on Next",
         [&] {
             world().input().queueTouch({1, next, Touch::Phase::Began});
         }},
    };
    for (const auto& [what, press] : presses) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(theater->watch());
        frames(120);
        ASSERT_TRUE(theater->watching());
        press();
        frames(1);
        EXPECT_FALSE(theater->watching());
        ASSERT_TRUE(theater->lastWatch().has_value());
        EXPECT_FALSE(theater->lastWatch()->reachedEnd);
        world().input().queueTouch({1, next, Touch::Phase::Ended});  // the finger lifts (nothing for a key)
        frames(3);
        EXPECT_EQ(world().activeSceneName(), "The City 1");
        EXPECT_EQ(ironshift::GlobalScripts::CurrLevelIndex, 0);
        EXPECT_TRUE(successShown());
        EXPECT_EQ(ironshift::runDigest(world()), before);
    }
}

TEST_F(WatchAgainTest, NothingCanBeWatchedBeforeTheLevelHasEnded) {
    frames(2);
    EXPECT_FALSE(theater->canWatch());  // not started
    world().input().tapKey(Key::Enter);
    frames(120);
    EXPECT_FALSE(theater->canWatch());  // in play
    EXPECT_FALSE(theater->watch());
    const std::uint64_t at = world().time().frameCount;
    frames(1);
    EXPECT_FALSE(theater->watching());
    EXPECT_EQ(world().time().frameCount, at + 1);  // the live level played that frame
}

TEST_F(WatchAgainTest, TheRunsFileHoldsOnlyItsOwnFramesAndReplaysWithEveryDigestMatching) {
    Checked<DataFolder> folder = DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    const std::filesystem::path file = folder->path() / "run.ironrun";
    // The run's recorder behind the theater, from the first frame, as a plain run has it.
    theater->uninstall(built);
    RunHeader header;
    header.seed = levelWorld().seed;
    header.scene = "The City 1";
    Checked<std::shared_ptr<RunRecorder>> recorder = RunRecorder::start(file, header, ironshift::runDigest, 1u << 20, true);
    ASSERT_TRUE(recorder) << recorder.error();
    built.setFrameTap(recorder->get());
    theater->install(built);

    winLevelOne();
    // The ad the dialog may bring first goes by Escape, as its X.
    if (world().find("HouseAd Interstitial")) {
        world().input().tapKey(Key::Escape);
        frames(2);
    }
    // Watch again by its button: the focus up from Next, then Enter, as a keyboard player does.
    world().input().tapKey(Key::Up);
    frames(1);
    world().input().tapKey(Key::Enter);
    frames(1);
    ASSERT_TRUE(theater->watching());
    const int liveFrames = built.framesRun();
    frames(200);
    world().input().tapKey(Key::Escape);
    frames(1);
    ASSERT_FALSE(theater->watching());
    EXPECT_EQ(built.framesRun(), liveFrames);
    frames(60);
    theater->uninstall(built);
    ASSERT_TRUE((*recorder)->finish(world(), ironshift::runOutcome(world())));

    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Checked<RunRecording> read = decodeRun(bytes.str());
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->frames, liveFrames + 60);
    // Played back where no theater is (a --replay), the press of Watch again changes nothing.
    WorldBuilder again(levelWorld());
    ASSERT_TRUE(again.loadScene("The City 1"));
    RunReplayer replayer(*read, ironshift::runDigest, /*check=*/true);
    again.setFrameTap(&replayer);
    again.runFrames(read->frames + 10);
    EXPECT_EQ(replayer.difference(), std::nullopt);
    EXPECT_EQ(replayer.digestsMatched(), static_cast<int>(read->digests.size()));
    EXPECT_EQ(ironshift::runOutcome(again.world()), read->outcome);
    again.setFrameTap(nullptr);
    theater->install(built);  // the fixture takes it off again
}

}  // namespace
