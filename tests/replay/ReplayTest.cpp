// A run recorded in the level and played back from its file: the replay feeds the same input to
// the same frames, so every digest matches; a digest that was changed is caught at its frame and
// named. The input state hands over exactly what it had queued.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/GameTypes.h"
#include "game/combat/CombatLookups.h"
#include "game/level/GameDialogs_KR38.h"
#include "game/replay/RunDigest.h"
#include "platform/app/host/DataFolder.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/replay/RunFile.h"
#include "platform/replay/RunRecorder.h"
#include "platform/replay/RunReplayer.h"
#include "platform/ui/Text.h"

namespace {

using namespace iron;

WorldConfig levelWorld() {
    WorldConfig config;
    config.registerGame = ironshift::registerGameTypes;
    config.assetDir = IRONSHIFT_ASSET_DIR;
    config.seed = 7;
    return config;
}

// A player's few seconds: Enter for the mission's Start, a turn with D, a walk with W, rockets
// with Space, a press on the screen, and the window losing focus while W is held.
void play(WorldBuilder& built, int frames) {
    InputState& input = built.world().input();
    for (int frame = 1; frame <= frames; ++frame) {
        if (frame == 5) input.tapKey(Key::Enter);
        if (frame == 20) input.queueKeyDown(Key::D);
        if (frame == 80) input.queueKeyUp(Key::D);
        if (frame == 90) input.queueKeyDown(Key::W);
        if (frame % 45 == 0) input.tapKey(Key::Space);
        if (frame == 150) input.queueTouch({0, {640.0f, 360.0f}, Touch::Phase::Began});
        if (frame == 151) input.queueTouch({0, {650.0f, 350.0f}, Touch::Phase::Ended});
        if (frame == 200) input.releaseAll();
        built.stepFrame();
    }
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Replay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_) << folder_.error();
        file_ = folder_->path() / "run.ironrun";
        WorldBuilder built(levelWorld());
        ASSERT_TRUE(built.loadScene("The City 1"));
        RunHeader header;
        header.seed = 7;
        header.scene = "The City 1";
        Checked<std::shared_ptr<RunRecorder>> recorder = RunRecorder::start(file_, header, ironshift::runDigest, 1u << 20, true);
        ASSERT_TRUE(recorder) << recorder.error();
        built.setFrameTap(recorder->get());
        play(built, 300);
        ASSERT_TRUE((*recorder)->finish(built.world(), ironshift::runOutcome(built.world())));
        outcome_ = ironshift::runOutcome(built.world());
        Checked<RunRecording> read = decodeRun(readAll(file_));
        ASSERT_TRUE(read) << read.error();
        recording_ = std::move(read).value();
    }

    // Plays the recording back in a fresh world; the replayer as it stands at the end.
    void replay(const RunRecording& recording, std::optional<std::string>& difference, int& matched, std::string& outcome) {
        WorldBuilder built(levelWorld());
        ASSERT_TRUE(built.loadScene(recording.header.scene));
        RunReplayer replayer(recording, ironshift::runDigest, /*check=*/true);
        built.setFrameTap(&replayer);
        built.runFrames(recording.frames + 100);  // the replayer ends the run
        difference = replayer.difference();
        matched = replayer.digestsMatched();
        outcome = ironshift::runOutcome(built.world());
        EXPECT_EQ(built.framesRun(), difference ? replayer.framesPlayed() : recording.frames);
    }

    Checked<DataFolder> folder_ = DataFolder::temporary();
    std::filesystem::path file_;
    RunRecording recording_;
    std::string outcome_;
};

TEST_F(Replay, PlaysBackFrameForFrameWithEveryDigestMatching) {
    EXPECT_EQ(recording_.frames, 300);
    ASSERT_EQ(recording_.digests.size(), 5u);
    EXPECT_EQ(recording_.outcome, outcome_);
    std::optional<std::string> difference;
    int matched = 0;
    std::string outcome;
    replay(recording_, difference, matched, outcome);
    EXPECT_EQ(difference, std::nullopt);
    EXPECT_EQ(matched, 5);
    EXPECT_EQ(outcome, outcome_);
    // The robot walked: its place at the end is not where it started.
    const auto& first = recording_.digests.front().state.entries;
    const auto& last = recording_.digests.back().state.entries;
    const auto robot = [](const auto& entries) {
        for (const auto& [name, value] : entries)
            if (name == "form robot") return value;
        return std::string();
    };
    EXPECT_FALSE(robot(first).empty());
    EXPECT_NE(robot(first), robot(last));
}

TEST_F(Replay, AChangedDigestIsCaughtAtItsFrameAndNamed) {
    RunRecording changed = recording_;
    for (auto& [name, value] : changed.digests[2].state.entries) {
        if (name == "form robot") value = "1.000,2.000,3.000";
    }
    std::optional<std::string> difference;
    int matched = 0;
    std::string outcome;
    replay(changed, difference, matched, outcome);
    ASSERT_TRUE(difference);
    EXPECT_EQ(matched, 2);
    EXPECT_EQ(difference->rfind("frame 180 (3.0 s of play): form robot is 1.000,2.000,3.000 in the recording, ", 0), 0u) << *difference;
}

TEST(InputFrame, TheQueueHandedOverGivesTheSameSnapshot) {
    InputState live;
    live.queueKeyDown(Key::W);
    live.beginFrame();
    live.queueTouch({0, {1.0f, 2.0f}, Touch::Phase::Began});
    live.queueTouch({0, {3.0f, 4.0f}, Touch::Phase::Ended});  // a tap: its end waits a frame
    live.queueButtonDown(GamepadButton::A);
    live.setSticks({0.5f, 0.0f}, {0.0f, -0.25f});
    live.setScreenSize({800.0f, 480.0f});
    live.releaseAll();

    InputState replayed;
    replayed.queueKeyDown(Key::W);
    replayed.beginFrame();
    const InputFrame handed = live.pending();
    EXPECT_TRUE(handed.focusLost);
    replayed.replacePending(handed);
    EXPECT_EQ(replayed.pending(), handed);
    for (int frame = 0; frame < 2; ++frame) {
        replayed.replacePending(live.pending());
        live.beginFrame();
        replayed.beginFrame();
        EXPECT_EQ(replayed.keyUp(Key::W), live.keyUp(Key::W)) << frame;
        EXPECT_EQ(replayed.buttonDown(GamepadButton::A), live.buttonDown(GamepadButton::A)) << frame;
        EXPECT_EQ(replayed.touches(), live.touches()) << frame;
        EXPECT_EQ(replayed.leftStick(), live.leftStick()) << frame;
        EXPECT_EQ(replayed.screenSize(), live.screenSize()) << frame;
    }
}

}  // namespace

namespace {

using namespace iron;

// The pause dialog's help says where the run is being recorded, so it can go with a bug report.
TEST(RecordingNote, ThePauseDialogSaysWhereTheRunIsRecorded) {
    Checked<DataFolder> folder = DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    const std::filesystem::path file = folder->path() / "recordings" / "run-1.ironrun";
    std::filesystem::create_directories(file.parent_path());
    WorldBuilder built(levelWorld());
    ASSERT_TRUE(built.loadScene("The City 1"));
    RunHeader header;
    header.scene = "The City 1";
    Checked<std::shared_ptr<RunRecorder>> recorder = RunRecorder::start(file, header, ironshift::runDigest, 1u << 20, true);
    ASSERT_TRUE(recorder) << recorder.error();
    built.setFrameTap(recorder->get());
    built.world().services().provide<RunRecorder>(*recorder);

    built.world().input().tapKey(Key::Enter);  // the mission's Start
    built.runFrames(30);
    ironshift::levelDialogs(built.world()).Dia_Paused(true);  // what the on-screen pause button does
    built.runFrames(2);
    const SceneObject* note = built.world().get(built.world().find("RecordingNote"));
    ASSERT_NE(note, nullptr) << "the pause dialog is not open";
    const Ref<Text> text = note->getComponent<Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Bug report? Attach " + file.string());
    built.setFrameTap(nullptr);
}

}  // namespace
