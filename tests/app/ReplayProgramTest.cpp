// Recording and replaying through the program: a file that is not a sound recording is one line
// and exit status 2; a replay whose digest differs ends with status 1 and names the frame; every
// run is kept in the data folder, the last three of them, and the log says where.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/FileText.h"
#include "app/ProgramProcess.h"
#include "app/SettingOnDisk.h"
#include "platform/app/host/DataFolder.h"
#include "platform/replay/RunFile.h"
#include "platform/settings/PlayerSettings.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using namespace iron;

class ReplayProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because dir() dereferences folder_, which holds an error when no folder
        // could be made.
        ASSERT_TRUE(folder_) << folder_.error();
        good_ = dir() / "good.ironrun";
        // Two seconds of the level, so the recording has digests to check.
        ProgramProcess run({"--headless", "--scene", "The City 1", "--frames", "130", "--data-dir", (dir() / "data").string(),
                            "--record", good_.string()});
        // out() and err() are complete only after wait() has drained the pipes, so it goes before
        // the look at the output.
        ASSERT_EQ(run.wait(), 0) << run.err();
        ASSERT_EQ(linesHolding(run.out(), "Recording: " + good_.string()), 1) << run.out();
    }
    const fs::path& dir() const { return folder_->path(); }

    Checked<DataFolder> folder_ = DataFolder::temporary();
    fs::path good_;
};

TEST_F(ReplayProgram, AFileThatIsNotASoundRecordingIsOneLineAndStatusTwo) {
    const std::string good = readFile(good_);
    Checked<RunRecording> read = decodeRun(good);
    ASSERT_TRUE(read) << read.error();
    // A well-formed recording of no frames: the header is the good one with only the scene
    // changed, so the scene name is the one thing left to refuse.
    RunEncoder nowhere;
    RunHeader header = read->header;
    header.scene = "The City 99";
    nowhere.header(header);
    nowhere.end(0, false, "");
    std::string version = good;
    // The byte at index 8 carries the version: with 9 in it the rest of the file stays as it was,
    // and the message must name version 9.
    version[8] = 9;

    struct Case {
        const char* name;
        std::string bytes;  // written to the file; "" leaves no file
        std::string line;
    };
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() / 2), ": cut off after frame 60"},
        {"wrong version", version, ": a recording of version 9; this game reads version 1"},
        {"not a recording", "frames 10\npress /Canvas/play\n", ": not a recording of this game"},
        {"a scene that does not exist", nowhere.take(), ": a recording of the scene \"The City 99\", which this game does not have"},
        {"missing", "", "cannot read the recording"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir() / (std::string(c.name) + ".ironrun");
        if (!c.bytes.empty()) writeFile(file, c.bytes);
        ProgramProcess replay({"--replay", file.string(), "--check", "--headless"});
        EXPECT_EQ(replay.wait(), 2) << c.name << '\n' << replay.out() << replay.err();
        EXPECT_EQ(linesHolding(replay.err(), "ironshift: "), 1) << c.name << '\n' << replay.err();
        EXPECT_EQ(linesHolding(replay.err(), c.line), 1) << c.name << '\n' << replay.err();
        EXPECT_EQ(replay.out(), "") << c.name;
    }
    // A recording asked for by name that cannot be written stops the run before it begins.
    ProgramProcess record({"--headless", "--frames", "2", "--data-dir", (dir() / "data").string(), "--record",
                           (dir() / "no such folder" / "run.ironrun").string()});
    EXPECT_EQ(record.wait(), 2) << record.out() << record.err();
    EXPECT_EQ(linesHolding(record.err(), "ironshift: cannot record to "), 1) << record.err();
}

// What an unlucky or hostile user may hand to --replay: each is refused at once with one line and
// status 2, and nothing is read past what a recording can hold (a FIFO used to hold the open for
// ever, /dev/zero was read until memory ran out).
TEST_F(ReplayProgram, SpecialFilesAndClaimsTheFileCannotBackAreOneLineAndStatusTwo) {
    const fs::path fifo = dir() / "fifo.ironrun";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path large = dir() / "large.ironrun";
    writeFile(large, readFile(good_));
    fs::resize_file(large, (64ull << 20) + 1);  // sparse: past the largest a recording gets
    RunHeader header = decodeRun(readFile(good_))->header;
    RunEncoder claim;  // a few dozen bytes that claim hours of play
    claim.header(header);
    claim.end(100'000'000, false, "");
    RunEncoder empties;  // a digest of many empty entries: two bytes in the file, many in memory
    empties.header(header);
    empties.bytes() += 'D';
    empties.bytes() += '\x3c';         // frame 60
    empties.bytes() += "\x80\x89\x7a";  // 2,000,000 entries
    empties.bytes() += std::string(4'000'000, '\0');

    struct Case {
        const char* name;
        fs::path file;
        std::string bytes;  // written to the file first, unless empty
        std::string line;
    };
    const std::vector<Case> cases = {
        {"a FIFO", fifo, "", fifo.string() + " is a FIFO, not a recording"},
        {"an endless device", "/dev/zero", "", "/dev/zero is a device, not a recording"},
        {"a folder", dir(), "", dir().string() + " is a folder, not a recording"},
        {"too large", large, "", large.string() + ": larger than any recording of this game (at most 64 MB)"},
        {"a claim of 100,000,000 frames", dir() / "claim.ironrun", claim.take(),
         ".ironrun: damaged at byte 34 (it claims 100000000 frames, but its digests cover only 0)"},
        {"many empty digest entries", dir() / "empties.ironrun", empties.take(), "(more entries than its bytes can hold)"},
    };
    for (const Case& c : cases) {
        if (!c.bytes.empty()) writeFile(c.file, c.bytes);
        ProgramProcess replay({"--replay", c.file.string(), "--check", "--headless"});
        EXPECT_EQ(replay.wait(), 2) << c.name << '\n' << replay.out() << replay.err();
        EXPECT_EQ(linesHolding(replay.err(), "ironshift: "), 1) << c.name << '\n' << replay.err();
        EXPECT_EQ(linesHolding(replay.err(), c.line), 1) << c.name << '\n' << replay.err();
        EXPECT_EQ(replay.out(), "") << c.name;
    }
}

// A replay plays from the recorded settings in a folder of its own: one named by --data-dir that
// holds a player's saves is refused, the saves untouched; an empty one is used.
TEST_F(ReplayProgram, AReplayNeverWritesOverSavedProgress) {
    const fs::path saves = dir() / "saves";
    const fs::path scenario = dir() / "save.scn";
    writeFile(scenario, "setting Tank1 9\nframes 1\n");
    ProgramProcess save({"--script", scenario.string(), "--data-dir", saves.string()});
    ASSERT_EQ(save.wait(), 0) << save.err();
    ASSERT_EQ(settingOnDisk(saves / "settings.db", "Tank1"), 9);

    ProgramProcess refused({"--replay", good_.string(), "--headless", "--data-dir", saves.string()});
    EXPECT_EQ(refused.wait(), 2) << refused.out() << refused.err();
    EXPECT_EQ(refused.err(), "ironshift: the data folder " + saves.string() +
                                 " holds saved progress, which a replay would replace with the recording's; give --replay an empty "
                                 "folder, or leave out --data-dir\n");
    EXPECT_EQ(settingOnDisk(saves / "settings.db", "Tank1"), 9);

    ProgramProcess fresh({"--replay", good_.string(), "--check", "--headless", "--data-dir", (dir() / "fresh").string()});
    EXPECT_EQ(fresh.wait(), 0) << fresh.out() << fresh.err();
}

// The recorded settings are in force from the first frame, as they were when the run was
// recorded: here the interface at 150%, where the recording's finger taps the mission dialog's
// Start button just inside its edge (at 100% the spot is beside the button). The digests are
// those of the run without the tap, so the level timer that the tap starts tells it was taken.
TEST_F(ReplayProgram, TheRecordedSettingsHoldFromTheFirstFrame) {
    RunRecording run = *decodeRun(readFile(good_));
    ASSERT_EQ(run.header.width, 1280);
    run.header.settings.emplace_back(std::string(setting::kUiScale), 150);
    std::sort(run.header.settings.begin(), run.header.settings.end());
    RunEncoder e;
    e.header(run.header);
    const glm::vec2 edgeOfStart{530.0f, 615.0f};
    for (int frame = 1; frame <= run.frames; ++frame) {
        InputFrame in;
        if (frame == 5) in.touches = {{1, edgeOfStart, Touch::Phase::Began}};
        if (frame == 7) in.touches = {{1, edgeOfStart, Touch::Phase::Ended}};
        e.input(frame, in);
        for (const RecordedDigest& d : run.digests)
            if (d.frame == frame) e.digest(frame, d.state);
    }
    e.end(run.frames, false, run.outcome);
    const fs::path file = dir() / "scaled.ironrun";
    writeFile(file, e.take());
    ProgramProcess replay({"--replay", file.string(), "--check", "--headless"});
    EXPECT_EQ(replay.wait(), 1) << replay.out() << replay.err();
    EXPECT_EQ(linesHolding(replay.out(), "Check: the replay differs from the recording at frame 60 (1.0 s of play): timer is 0.000 in "
                                         "the recording, "),
              1)
        << replay.out();
}

TEST_F(ReplayProgram, AReplayChecksOutAndADigestThatDiffersIsNamedWithStatusOne) {
    ProgramProcess same({"--replay", good_.string(), "--check", "--headless"});
    EXPECT_EQ(same.wait(), 0) << same.out() << same.err();
    EXPECT_EQ(linesHolding(same.out(), "Replayed 130 of 130 frames"), 1) << same.out();
    EXPECT_EQ(linesHolding(same.out(), "Check: 3 of 3 digests match, and the outcome."), 1) << same.out();

    // One value is altered and everything else is encoded again as it was, so the file still
    // decodes and the replay has to fail on the comparison, with status 1 and not 2.
    RunRecording changed = *decodeRun(readFile(good_));
    changed.digests[1].state.entries[1].second = "99.000";  // the game time at frame 120
    RunEncoder e;
    e.header(changed.header);
    // Inputs and digests are written in frame order, a frame's input before its digest. `next`
    // takes at most one input a frame, so this needs inputs sorted by frame with no two on the
    // same frame: a second one would hold `next` back and the inputs after it would be lost.
    std::size_t next = 0;
    for (int frame = 1; frame <= changed.frames; ++frame) {
        if (next < changed.inputs.size() && changed.inputs[next].frame == frame) e.input(frame, changed.inputs[next++].input);
        for (const RecordedDigest& d : changed.digests)
            if (d.frame == frame) e.digest(frame, d.state);
    }
    e.end(changed.frames, false, changed.outcome);
    const fs::path file = dir() / "changed.ironrun";
    writeFile(file, e.take());
    ProgramProcess differs({"--replay", file.string(), "--check", "--headless"});
    EXPECT_EQ(differs.wait(), 1) << differs.out() << differs.err();
    EXPECT_EQ(linesHolding(differs.out(), "Check: the replay differs from the recording at frame 120 (2.0 s of play): time is 99.000 in "
                                          "the recording, 2.000 in this replay"),
              1)
        << differs.out();
    // The replay stops at the first digest that differs: frame 120 still counts, the last 10 of
    // the 130 are not played.
    EXPECT_EQ(linesHolding(differs.out(), "Replayed 120 of 130 frames"), 1) << differs.out();
}

TEST_F(ReplayProgram, TheLastThreeRunsAreKeptInTheDataFolder) {
    const fs::path data = dir() / "kept";
    int runs = 0;
    // Four runs with room for three: the run with seed 1 has to be dropped. The seed is what later
    // tells which run a file came from.
    for (const char* seed : {"1", "2", "3", "4"}) {
        ++runs;
        ProgramProcess run({"--headless", "--frames", "3", "--seed", seed, "--data-dir", data.string()});
        ASSERT_EQ(run.wait(), 0) << run.err();
        // The run just made is run-1 each time, so the older files have to move up by a number.
        EXPECT_EQ(linesHolding(run.out(), "Recording: " + (data / "recordings" / "run-1.ironrun").string()), 1) << run.out();
        // Each run's log says where it went.
        EXPECT_EQ(linesHolding(readFile(data / "ironshift.log"), "the last 3 runs are kept in " + (data / "recordings").string()), 1)
            << "run " << runs;
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(data / "recordings")) kept.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no fixed order.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"run-1.ironrun", "run-2.ironrun", "run-3.ironrun"}));
    // The newest first: run-1 is the fourth run, run-3 the second.
    for (auto [file, seed] : {std::pair{"run-1.ironrun", 4u}, {"run-2.ironrun", 3u}, {"run-3.ironrun", 2u}}) {
        const Checked<RunRecording> read = decodeRun(readFile(data / "recordings" / file));
        ASSERT_TRUE(read) << file << ": " << read.error();
        EXPECT_EQ(read->header.seed, seed) << file;
        EXPECT_EQ(read->frames, 3) << file;
    }
}

}  // namespace
}  // namespace apptest
