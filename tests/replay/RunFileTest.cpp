// The recording file: what is written comes back as it was, frames that fed nothing take no
// room, and bytes that are not a whole, sound recording are refused with one line saying why.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/replay/RunFile.h"

namespace {

using namespace iron;

// Builds an input whose only content is key edges, one bit per key in each mask, so 1ull << 20
// presses the key at bit 20. Everything else keeps its default.
InputFrame keys(std::uint64_t down, std::uint64_t up = 0) {
    InputFrame f;
    f.keysDown = down;
    f.keysUp = up;
    return f;
}

// A recording with a bit of everything: settings (one negative), keys, a finger, sticks, a
// resize with focus lost, a gamepad, two digests.
RunRecording sample() {
    RunRecording run;
    // Needs more than 32 bits, so a seed narrowed on its way through the file would fail the
    // equality check.
    run.header.seed = 1234567890123ull;
    run.header.width = 800;
    run.header.height = 480;
    run.header.scene = "The City 1";
    run.header.demo = true;
    run.header.ads = false;
    run.header.settings = {{"LevelNum", 2}, {"Odd", -7}};

    InputFrame touch;
    touch.touches = {{0, {10.5f, 20.25f}, Touch::Phase::Began}, {3, {600.0f, 400.0f}, Touch::Phase::Moved}};
    touch.leftStick = {0.5f, -1.0f};
    touch.buttonsDown = 1u << 3;
    // Copied from the touch so that the left stick stays at (0.5, -1.0). Fingers, buttons and lost
    // focus belong to a single frame, while sticks, screen size and gamepads last until they
    // change.
    InputFrame resized = touch;
    resized.touches.clear();
    resized.buttonsDown = 0;
    resized.screenSize = {800.0f, 480.0f};
    resized.focusLost = true;
    InputFrame pad = resized;
    pad.focusLost = false;
    pad.gamepads = 1;
    pad.buttonsUp = 1u << 3;
    // The gaps at frames 2, 4 to 6 and 9 to 61 are the quiet frames that encode() has to fill in.
    // Entries must be in ascending frame order.
    run.inputs = {{1, keys(1ull << 20)}, {3, touch}, {7, resized}, {8, pad}};

    StateDigest d;
    d.add("scene", std::string("The City 1"));
    d.add("form robot", glm::vec3(1.0f, -2.5f, 300.125f));
    // Digests on two neighbouring frames, the second on the last frame of the run, which is the
    // latest a digest may stand before the end.
    run.digests = {{60, d}, {61, d}};
    run.frames = 61;
    run.outcome = "The City 1, level 1: won";
    return run;
}

// Replays a recording through the encoder one frame at a time, as a live run would feed it. The
// header goes first, the end last, and a frame's input comes before its digest.
std::string encode(const RunRecording& run) {
    RunEncoder e;
    e.header(run.header);
    std::size_t next = 0;
    // What the last frame left in force. Frame 4 has no entry, so it takes the stick (0.5, -1.0)
    // from frame 3; with the stick back at zero it would be a change of its own and no longer a
    // quiet frame.
    InputFrame standing;
    for (int frame = 1; frame <= run.frames; ++frame) {
        InputFrame in;
        in.leftStick = standing.leftStick;
        in.rightStick = standing.rightStick;
        in.gamepads = standing.gamepads;
        in.screenSize = standing.screenSize;
        // The index moves on only when its frame matches, so an entry out of order would hold back
        // all those after it.
        if (next < run.inputs.size() && run.inputs[next].frame == frame) in = run.inputs[next++].input;
        standing = in;
        e.input(frame, in);
        for (const RecordedDigest& d : run.digests) {
            if (d.frame == frame) e.digest(frame, d.state);
        }
    }
    e.end(run.frames, run.capped, run.outcome);
    return e.take();
}

TEST(RunFile, WhatIsWrittenIsReadBackAndQuietFramesTakeNoRoom) {
    const RunRecording run = sample();
    const std::string bytes = encode(run);
    const Checked<RunRecording> read = decodeRun(bytes);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, run);
    // 61 frames were encoded; only the four that fed something are kept.
    EXPECT_EQ(read->inputs.size(), 4u);
    EXPECT_LT(bytes.size(), 400u);
}

TEST(RunFile, EveryCutOffPrefixIsRefusedAsCutOff) {
    const std::string bytes = encode(sample());
    // Starts at 1 because zero bytes get a different refusal, and stops one short of the whole
    // file, which is valid.
    for (std::size_t n = 1; n < bytes.size(); ++n) {
        const Checked<RunRecording> read = decodeRun(std::string_view(bytes).substr(0, n));
        ASSERT_FALSE(read) << n;
        EXPECT_NE(read.error().find("cut off"), std::string::npos) << n << ": " << read.error();
    }
    // The end record holds the 24 characters of the outcome, so losing 4 bytes damages that record
    // alone and frame 61 is still the last one read.
    EXPECT_EQ(decodeRun(bytes.substr(0, bytes.size() - 4)).error(),
              "cut off after frame 61 (the run did not end cleanly, or the file is incomplete)");
}

TEST(RunFile, BytesThatAreNotASoundRecordingAreRefusedWithTheReason) {
    const std::string good = encode(sample());
    const std::string head = "IRONRUN\n";
    RunEncoder outOfOrder;
    outOfOrder.header(sample().header);
    outOfOrder.digest(60, {});
    outOfOrder.digest(30, {});
    RunEncoder badTouch;
    badTouch.header(sample().header);
    InputFrame nan;
    nan.touches = {{1, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, Touch::Phase::Began}};
    badTouch.input(5, nan);
    RunEncoder unknown;
    unknown.header(sample().header);
    unknown.bytes() += "X";
    RunEncoder earlyEnd;
    earlyEnd.header(sample().header);
    earlyEnd.digest(60, {});
    earlyEnd.end(10, false, "");
    RunEncoder longClaim;  // more frames than its digests back
    longClaim.header(sample().header);
    longClaim.digest(60, {});
    longClaim.end(100'000'000, false, "");
    RunEncoder gap;  // a digest every second, but one second missing
    gap.header(sample().header);
    gap.digest(60, {});
    gap.digest(180, {});
    gap.end(180, false, "");
    RunEncoder capped;  // a cap stops the digests, but not before the second they cover
    capped.header(sample().header);
    capped.end(200, true, "");
    RunEncoder emptyEntries;  // two bytes an entry in the file, far more in memory
    emptyEntries.header(sample().header);
    StateDigest empties;
    empties.entries.resize(200'000);
    emptyEntries.digest(60, empties);
    emptyEntries.end(60, false, "");
    RunEncoder emptyKeys;
    RunHeader manySettings = sample().header;
    manySettings.settings.assign(200'000, {"", 0});
    emptyKeys.header(manySettings);
    emptyKeys.end(0, false, "");

    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"empty", "", "an empty file, not a recording"},
        {"text", "scene \"The City 1\"\nframes 10\n", "not a recording of this game"},
        {"a picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "not a recording of this game"},
        {"a later version", head + "\x02", "a recording of version 2; this game reads version 1"},
        {"a version too large to read", head + std::string(11, '\xff'), "damaged at byte 18 (a number longer than 64 bits)"},
        {"an unknown record", unknown.take(), "an unknown record"},
        {"frames out of order", outOfOrder.take(), "frames out of order"},
        {"a touch that is not a number", badTouch.take(), "a touch position is not a finite number"},
        {"an end before the last frame", earlyEnd.take(), "the end comes before the last frame"},
        {"bytes after the end", good + "E", "bytes after the end"},
        {"a frame count its digests do not back", longClaim.take(), "(it claims 100000000 frames, but its digests cover only 60)"},
        {"a second without a digest", gap.take(), "(it claims 180 frames, but its digests cover only 60)"},
        {"a cap before any digest", capped.take(), "(it claims 200 frames, but its digests cover only 0)"},
        {"a digest of empty entries", emptyEntries.take(), "(more entries than its bytes can hold)"},
        {"settings with empty keys", emptyKeys.take(), "(more entries than its bytes can hold)"},
    };
    for (const Case& c : cases) {
        const Checked<RunRecording> read = decodeRun(c.bytes);
        EXPECT_FALSE(read) << c.name;
        EXPECT_NE(read.error().find(c.error), std::string::npos) << c.name << ": " << read.error();
        EXPECT_EQ(read.error().find('\n'), std::string::npos) << c.name;
    }
}

// The densest input a player can make, a finger dragged every frame for ten minutes with the
// smallest digest there is, reads back: the bound on memory leaves room for every real recording.
TEST(RunFile, TheDensestRealInputReadsBack) {
    RunEncoder e;
    e.header(sample().header);
    StateDigest d;
    d.add("scene", std::string("The City 1"));
    constexpr int frames = 36'000;
    for (int frame = 1; frame <= frames; ++frame) {
        InputFrame held;
        held.touches = {{1, {static_cast<float>(frame % 640), 100.0f}, Touch::Phase::Moved}};
        e.input(frame, held);
        if (frame % kDigestEvery == 0) e.digest(frame, d);
    }
    e.end(frames, false, "");
    const Checked<RunRecording> read = decodeRun(e.take());
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->inputs.size(), static_cast<std::size_t>(frames));
}

// The writer keeps to the reader's limit: a setting key or a text past it never makes a file that
// cannot be read back (the settings store refuses such a key in the first place).
TEST(RunFile, WhatIsWrittenKeepsToTheLimitTheReaderReads) {
    RunRecording run = sample();
    const std::string longest(kMaxStoredText, 'k');
    run.header.settings = {{longest, 1}, {std::string(kMaxStoredText + 1, 'k'), 2}};
    run.outcome = std::string(kMaxStoredText + 10, 'o');
    const Checked<RunRecording> read = decodeRun(encode(run));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->header.settings, (std::vector<std::pair<std::string, int>>{{longest, 1}}));
    EXPECT_EQ(read->outcome.size(), kMaxStoredText);
}

TEST(StateDigest, TheFirstDifferenceIsNamedWithBothValues) {
    StateDigest recorded;
    recorded.add("scene", std::string("The City 1"));
    recorded.add("health", 100.0f);
    recorded.add("form robot", glm::vec3(1.0f, 2.0f, 3.0f));
    StateDigest moved = recorded;
    // Health and the robot's place both differ here, but health comes earlier in the entries, so
    // it is the one reported.
    moved.entries[2].second = digestNumber(1.0f) + "," + digestNumber(2.5f) + "," + digestNumber(3.0f);
    moved.entries[1].second = digestNumber(99.0f);
    StateDigest shorter = recorded;
    shorter.entries.pop_back();

    EXPECT_EQ(firstDifference(recorded, recorded), std::nullopt);
    EXPECT_EQ(firstDifference(recorded, moved), "health is 100.000 in the recording, 99.000 in this replay");
    // The shorter digest is tried on both sides, because the message has to say which side lacks
    // the entry.
    EXPECT_EQ(firstDifference(recorded, shorter), "the recording has form robot (1.000,2.000,3.000), this replay has nothing there");
    EXPECT_EQ(firstDifference(shorter, recorded), "this replay has form robot (1.000,2.000,3.000), the recording has nothing there");
    // A sign on nothing is no difference.
    EXPECT_EQ(digestNumber(-0.0001f), "0.000");
}

}  // namespace

namespace {

using namespace iron;

// A recording kept without asking is bounded: at its cap it stops taking frames, and what it
// holds is still a whole recording that says where it stopped.
TEST(RunFile, AtItsSizeCapARecordingStopsAndStillReads) {
    const std::string file = ::testing::TempDir() + "capped.ironrun";
    constexpr std::uint64_t cap = 80 * 1024;
    RunFileWriter writer;
    RunHeader header;
    header.scene = "The City 1";
    const Checked<void> opened = writer.open(file, header, cap, true);
    ASSERT_TRUE(opened) << opened.error();
    StateDigest digest;
    digest.add("scene", std::string("The City 1"));
    for (int frame = 1; frame <= 20000; ++frame) {
        InputFrame held;  // a finger dragged every frame: the busiest input there is
        held.touches = {{1, {static_cast<float>(frame % 640), 100.0f}, Touch::Phase::Moved}};
        writer.input(frame, held);
        if (frame % kDigestEvery == 0) writer.digest(frame, digest);
    }
    ASSERT_TRUE(writer.finish(20000, "cut"));
    EXPECT_TRUE(writer.capped());
    std::FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    EXPECT_LE(bytes.size(), cap);
    const Checked<RunRecording> read = decodeRun(bytes);
    ASSERT_TRUE(read) << read.error();
    EXPECT_TRUE(read->capped);
    EXPECT_GT(read->frames, 1000);
    EXPECT_LT(read->frames, 20000);
    EXPECT_EQ(read->inputs.back().frame, read->frames);
    std::remove(file.c_str());
}

}  // namespace
