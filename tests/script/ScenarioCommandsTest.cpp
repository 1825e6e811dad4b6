// The commands that drive the game: scenes, frames, input as a player gives it, calls and sets.

#include "ScriptFixture.h"

#include "platform/storage/SettingsStore.h"

namespace scripttest {
namespace {

// Runs a small script and reads the report. The expectations that hold are counted as passed,
// while commands that merely succeed are not: this script has six commands and queries but four
// passes. No frames line follows `scene`, so the command has the scene in place before the next
// line runs. A quoted and an unquoted name mean the same.
TEST_F(ScriptTest, SceneLoadsByNameOrIndex) {
    const auto& report = run(R"(
scene 1
expect scene Second
expect scene 1
expect scene "Second"
scene Basic
expect scene 0
)");
    EXPECT_EQ(report.summary(), "4 passed, 0 failed") << failures();
}

// `seconds` is turned into a number of frames, not measured in game time, or it would not end
// while the time scale is 0. Half a second is 30 frames, so the count goes from 3 to 33; the two
// further frames make 35, and zero seconds runs none.
TEST_F(ScriptTest, FramesAndSecondsCountFramesEvenWhileTimeStandsStill) {
    const auto& report = run(R"(
frames 3
expect tag:controls Probe frames == 3
expect tag:controls Probe started == true
call tag:controls Probe pause
expect static Time.timeScale == 0
seconds 0.5
expect tag:controls Probe frames == 33
frames 2 0.25
expect tag:controls Probe frames == 35
seconds 0
expect tag:controls Probe frames == 35
)");
    EXPECT_EQ(report.summary(), "6 passed, 0 failed") << failures();
    // Three frames of 1/60 second ran before the pause. The 32 after it add nothing.
    EXPECT_NEAR(runtime.world().time().time, 3.0 / 60.0, 1e-6) << "game time stood still after the pause";
}

// The probe's count is 1 before the press takes effect and 2 after the next frame. A locked or
// hidden button refuses the press, which fails that line, but the script carries on.
TEST_F(ScriptTest, PressTakesEffectInTheNextFrameOnlyAsAPlayerCould) {
    const auto& report = run(R"(
press "/Main Camera/Canvas/Go"
expect tag:controls Probe count == 1
frames 1
expect tag:controls Probe count == 2
press "/Main Camera/Canvas/Locked"
press "/Main Camera/Canvas/Hidden"
frames 1
expect tag:controls Probe count == 2
)");
    EXPECT_EQ(report.passed, 3);
    ASSERT_EQ(report.failures.size(), 2u) << failures();
    EXPECT_EQ(report.failures[0], "test.scn:6: press \"/Main Camera/Canvas/Locked\": the button did not take the press: it is not interactable");
    EXPECT_EQ(report.failures[1], "test.scn:7: press \"/Main Camera/Canvas/Hidden\": the button did not take the press: its object is inactive");
}

// Hold adds 10 and release adds 100 to a count of 1, so 11 and 111 tell which binding ran, and
// that each ran once. Releasing a button that is not held is a failure.
TEST_F(ScriptTest, HoldAndReleaseCallTheHoldButtonsBindings) {
    const auto& report = run(R"(
hold "/Main Camera/Canvas/Fire"
frames 1
expect tag:controls Probe count == 11
expect "/Main Camera/Canvas/Fire" HoldButton held == true
release "/Main Camera/Canvas/Fire"
frames 1
expect tag:controls Probe count == 111
release "/Main Camera/Canvas/Fire"
frames 1
)");
    EXPECT_EQ(report.passed, 3);
    ASSERT_EQ(report.failures.size(), 1u) << failures();
    EXPECT_EQ(report.failures[0], "test.scn:9: release \"/Main Camera/Canvas/Fire\": the button was not held");
}

// Three frames pass after the key, yet the probe sees one escape, so the key counts as newly
// pressed in a single frame.
TEST_F(ScriptTest, KeyGoesDownForOneFrame) {
    const auto& report = run(R"(
key escape
frames 3
expect tag:controls Probe escapes == 1
)");
    EXPECT_EQ(report.summary(), "1 passed, 0 failed") << failures();
}

// Like other input, the axes change with the next frame, so the first check still reads 0. The
// player's position is the same before and after the frame with the stick released, which shows
// that the movement stopped.
TEST_F(ScriptTest, JoystickHoldsItsAxesFromTheNextFrameUntilReleased) {
    const auto& report = run(R"(
joystick playerjoystick 0 1
expect type:TouchJoystick TouchJoystick vertical == 0
frames 1
expect type:TouchJoystick TouchJoystick vertical == 1
expect position tag:Player 1 2 4
joystick playerjoystick release
frames 1
expect type:TouchJoystick TouchJoystick held == false
expect position tag:Player 1 2 4
joystick playerjoystick 0 1.5
joystick steering 0 1
joystick playerjoystick up
)");
    EXPECT_EQ(report.passed, 5) << failures();
    // No frame follows the last three commands, yet there is one failure for each: refused input
    // is not reported a second time as having had no effect.
    ASSERT_EQ(report.failures.size(), 3u) << failures();
    EXPECT_EQ(report.failures[0], "test.scn:11: joystick playerjoystick: X and Y are axes from -1 to 1, found 1.5");
    EXPECT_EQ(report.failures[1], "test.scn:12: joystick: no active joystick named \"steering\"");
    EXPECT_EQ(report.failures[2], "test.scn:13: usage: joystick NAME X Y | joystick NAME release");
}

// Input waits for a frame. Whatever still waits when the script ends is reported against the line
// that gave it, so a script cannot pass while its last press did nothing.
TEST_F(ScriptTest, InputWithoutAFrameAfterItFailsItsLine) {
    const auto& report = run("frames 1\npress \"/Main Camera/Canvas/Go\"\nkey space\n");
    ASSERT_EQ(report.failures.size(), 2u) << failures();
    EXPECT_EQ(report.failures[0], "test.scn:2: press \"/Main Camera/Canvas/Go\" never took effect: no frame ran after it");
    EXPECT_EQ(report.failures[1], "test.scn:3: key space never took effect: no frame ran after it");
}

// The press on Quit takes effect in the first of the ten frames and the other nine do not run,
// hence a frame count of 1. Asking for frames after that is no failure in itself; the key that
// waits for one is.
TEST_F(ScriptTest, AfterTheGameQuitsNoFrameRuns) {
    const auto& report = run(R"(
press "/Main Camera/Canvas/Quit"
frames 10
expect tag:controls Probe frames == 1
key space
frames 1
)");
    EXPECT_EQ(report.passed, 1) << failures();
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0], "test.scn:5: key space never took effect: no frame ran after it (the game had quit)");
}

// Covers no argument, an int, a float, quoted text, an object and null. The count of 7 is the
// starting 1, plus 1 from bump, plus 5 from add. An object argument may be given by a selector
// such as name:Hand and is compared by its path.
TEST_F(ScriptTest, CallPassesEachKindOfArgument) {
    const auto& report = run(R"(
call tag:controls Probe bump
call tag:controls Probe add 5
call tag:controls Probe scale 2
call tag:controls Probe rename "two words"
call tag:controls Probe point name:Hand
expect tag:controls Probe count == 7
expect tag:controls Probe speed == 5
expect tag:controls Probe label == "two words"
expect tag:controls Probe buddy == "/Mover/Hand"
call tag:controls Probe point null
expect tag:controls Probe buddy == null
)");
    EXPECT_EQ(report.summary(), "5 passed, 0 failed") << failures();
}

// A call fails when it logs an error, but a missing reference is logged without failing the line.
// That is why the log line is looked for explicitly, and why it is the one pass here.
TEST_F(ScriptTest, CallFailsOnAnErrorButNotOnTheMissingReferenceConvention) {
    const auto& report = run(R"(
call tag:controls Probe lose
expect log "MissingReference in Probe.lose on \"Logic\": the probe lost its buddy"
call tag:controls Probe breakdown
)");
    EXPECT_EQ(report.passed, 1) << failures();
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0], "test.scn:4: call Probe.breakdown failed: Error in Probe.breakdown on \"Logic\": the probe broke");
}

// The values are read back from the component in C++, so the test does not lean on how `expect`
// reads fields. A vector is written as three separate numbers, and the references are given as
// paths.
TEST_F(ScriptTest, SetWritesEditorFieldsTheEnabledFlagAndStatics) {
    const auto& report = run(R"(
set tag:controls Probe count 42
set tag:controls Probe speed 3
set tag:controls Probe flag true
set tag:controls Probe label "set"
set tag:controls Probe offset -1 0.5 2
set tag:controls Probe buddy /Mover
set tag:controls Probe caption "/Main Camera/Canvas/Title"
set tag:controls Probe enabled false
set static Probe.shared 7
set static Probe.paused true
frames 2
expect tag:controls Probe frames == 0
)");
    // The single expectation holds because the probe was disabled before the two frames ran, so it
    // counted none of them.
    EXPECT_EQ(report.summary(), "1 passed, 0 failed") << failures();
    Probe& p = probe();
    EXPECT_EQ(p.count, 42);
    EXPECT_FLOAT_EQ(p.speed, 3.0f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.label, "set");
    EXPECT_EQ(p.offset, glm::vec3(-1.0f, 0.5f, 2.0f));
    EXPECT_EQ(p.buddy, runtime.world().find("Mover"));
    // `caption` refers to a component although the script names just an object, so the component
    // is found on that object.
    EXPECT_EQ(p.caption->object().name(), "Title");
    EXPECT_FALSE(p.enabled());
    EXPECT_EQ(Probe::shared, 7);
    EXPECT_TRUE(Probe::paused);
}

// A setting that was not written reads as 0. The last line expects the wrong value on purpose, to
// fix the wording of the failure; the store is then read directly to confirm the 2.
TEST_F(ScriptTest, SettingWritesTheStore) {
    const auto& report = run(R"(
expect setting Tank1 0
setting Tank1 2
expect setting Tank1 2
expect setting "Tank1" 3
)");
    EXPECT_EQ(report.passed, 2);
    ASSERT_EQ(report.failures.size(), 1u) << failures();
    EXPECT_EQ(report.failures[0], "test.scn:5: setting \"Tank1\": expected 3, found 2");
    EXPECT_EQ(runtime.world().services().get<SettingsStore>().getInt("Tank1"), 2);
}

TEST_F(ScriptTest, ScreenshotNeedsARendererAndStaysBelowTheCurrentFolder) {
    std::vector<std::filesystem::path> taken;
    // Stands in for a renderer: it notes the path and reports success, so the test sees which
    // requests get past the path checks.
    screenshot = [&](const std::filesystem::path& file) {
        taken.push_back(file);
        return Checked<void>();
    };
    const auto& report = run(R"(
screenshot shots/menu.png
screenshot /tmp/menu.png
screenshot ../menu.png
screenshot shots/../../menu.png
screenshot menu.txt
)");
    // One path arrives, so the four refused ones were stopped before the hook. They are an
    // absolute path, a leading "..", a path that climbs out after entering a folder
    // (shots/../../menu.png comes down to ../menu.png), and a wrong file ending.
    EXPECT_EQ(taken, std::vector<std::filesystem::path>{"shots/menu.png"});
    ASSERT_EQ(report.failures.size(), 4u) << failures();
    EXPECT_NE(report.failures[0].find("must be a relative path"), std::string::npos);
    EXPECT_NE(report.failures[1].find("must not leave the current folder"), std::string::npos);
    EXPECT_NE(report.failures[2].find("must not leave the current folder"), std::string::npos);
    EXPECT_NE(report.failures[3].find("must end in .png"), std::string::npos);

    // With no hook set the run counts as headless, and even a valid path fails.
    screenshot = nullptr;
    run("screenshot menu.png\n");
    EXPECT_EQ(failures(), "test.scn:1: screenshot needs an offscreen or windowed run; this one is headless\n");
}

}  // namespace
}  // namespace scripttest
