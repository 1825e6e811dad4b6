// Expectations: comparisons of each kind of value, targets and their steps, texts, positions,
// and the ordered searches of the log and the analytics events.

#include "ScriptFixture.h"

namespace scripttest {
namespace {

// A scenario line and whether it passes. A line that cannot be evaluated, such as one with a bad
// target, has holds == false just like a comparison that is untrue, since both count as one
// failure.
struct Case {
    const char* line;
    bool holds;
};

class ExpectCases : public ScriptTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ExpectCases, HoldsOrFails) {
    const Case& c = GetParam();
    const auto& report = run(c.line);
    // Both counters are checked, so a line that was skipped, with 0 passed and 0 failed, cannot be
    // taken for one that failed. The load of "Basic" before it adds to neither.
    EXPECT_EQ(report.passed, c.holds ? 1 : 0) << c.line << "\n" << failures();
    EXPECT_EQ(report.failed, c.holds ? 0 : 1) << c.line << "\n" << failures();
}

INSTANTIATE_TEST_SUITE_P(
    Comparisons, ExpectCases,
    ::testing::Values(
        Case{"expect tag:controls Probe count == 1", true}, Case{"expect tag:controls Probe count != 1", false},
        Case{"expect tag:controls Probe count < 2", true}, Case{"expect tag:controls Probe count < 1", false},
        Case{"expect tag:controls Probe count <= 1", true}, Case{"expect tag:controls Probe count > 0", true},
        Case{"expect tag:controls Probe count >= 2", false},
        Case{"expect tag:controls Probe speed == 2.50005", true},  // within 1e-4
        Case{"expect tag:controls Probe speed == 2.5002", false},
        Case{"expect tag:controls Probe speed < 2.50005", false},  // equal within 1e-4 is not less
        Case{"expect tag:controls Probe speed <= 2.49995", true}, Case{"expect tag:controls Probe speed > 2", true},
        Case{"expect tag:controls Probe speed == 2", false}, Case{"expect tag:controls Probe flag == false", true},
        Case{"expect tag:controls Probe flag < true", false},  // no order for true/false
        Case{"expect tag:controls Probe label == \"start\"", true}, Case{"expect tag:controls Probe label != \"start\"", false},
        Case{"expect tag:controls Probe offset == 1 2 3", true}, Case{"expect tag:controls Probe offset == 1 2 3.001", false},
        Case{"expect tag:controls Probe buddy == \"/Main Camera\"", true}, Case{"expect tag:controls Probe buddy == null", false},
        Case{"expect tag:controls Probe caption == \"/Main Camera/Canvas/Title\"", true},
        Case{"expect tag:controls Probe items[1] == null", true}, Case{"expect tag:controls Probe items[2] == tag:Player", true},
        Case{"expect tag:controls Probe enabled == true", true}, Case{"expect static Probe.shared == 0", true},
        Case{"expect static Probe.paused != false", false},
        Case{"expect \"/Main Camera/Canvas/Hidden\" Button interactable == true", true}));

// Steps follow references: caption leads to the Text on Title, buddy to the camera. Positions have
// a small default tolerance: Hand is at 1 3 3, so a Y of 3.2 is 0.2 off, which fails by default
// and passes with a tolerance of 0.25. An offset is where the first target lies as seen from the
// second, so Hand is 0 1 0 from Player, and swapping the two fails.
INSTANTIATE_TEST_SUITE_P(
    Targets, ExpectCases,
    ::testing::Values(Case{"expect active \"/Main Camera/Canvas\" true", true},
                      Case{"expect \"/Main Camera/Canvas/Hidden\" active true", false},
                      Case{"expect active \"/Main Camera/Canvas/Hidden\" false", true},
                      Case{"expect active name:Hand true", true}, Case{"expect exists name:Hand true", true},
                      Case{"expect exists name:Nobody false", true}, Case{"expect exists name:Hand false", false},
                      Case{"expect exists \"/Main Camera/Canvas/Hidden\" true", true},  // a path finds inactive objects
                      Case{"expect exists bogus:Hand false", false},                    // a bad target is no absence
                      Case{"expect type:Probe Probe label == \"start\"", true},
                      Case{"expect text tag:controls>Probe.caption \"Level 1\"", true},
                      Case{"expect text \"/Main Camera/Canvas/Title\" \"Level 2\"", false},
                      Case{"expect text tag:controls>Probe.items[0]>Button.onClick[0] \"x\"",
                           false},  // a binding is not a reference
                      Case{"expect position tag:controls>Probe.buddy 0 5 -10", true},
                      Case{"expect position name:Hand 1 3 3", true}, Case{"expect position name:Hand 1 3.2 3 0.25", true},
                      Case{"expect position name:Hand 1 3.2 3", false}, Case{"expect offset name:Hand tag:Player 0 1 0", true},
                      Case{"expect offset tag:Player name:Hand 0 1 0", false},
                      Case{"expect active tag:\"Main\"Camera true", true}));  // quoted and plain parts make one word

TEST_F(ScriptTest, AFailedExpectationSaysWhatWasExpectedAndWhatWasFound) {
    run(R"(expect tag:controls Probe count == 5
expect tag:controls Probe speed >= 3
expect text tag:controls>Probe.caption "Level 2"
expect active "/Main Camera/Canvas/Hidden" true
expect position name:Hand 0 0 0
expect static Probe.shared > 1
expect scene Second
)");
    // An == is left out of the message while other operators are shown, as in "expected >= 3".
    // Targets appear as the scenario wrote them, with their quotes, and a wrong scene is named
    // with its build index.
    EXPECT_EQ(failures(),
              "test.scn:1: tag:controls Probe.count: expected 5, found 1\n"
              "test.scn:2: tag:controls Probe.speed: expected >= 3, found 2.5\n"
              "test.scn:3: text of tag:controls>Probe.caption: expected \"Level 2\", found \"Level 1\"\n"
              "test.scn:4: \"/Main Camera/Canvas/Hidden\" active: expected true, found false\n"
              "test.scn:5: position of name:Hand: expected (0, 0, 0), found (1, 3, 3)\n"
              "test.scn:6: Probe.shared: expected > 1, found 0\n"
              "test.scn:7: scene: expected \"Second\", found \"Basic\" (index 0)\n");
}

TEST_F(ScriptTest, ExpectLogSearchesForwardFromThePreviousMatch) {
    const auto& report = run(R"(
call tag:controls Probe note "first"
call tag:controls Probe note "second"
call tag:controls Probe note "first"
expect log "second"
expect log "first"
expect log "second"
)");
    EXPECT_EQ(report.passed, 2);
    ASSERT_EQ(report.failures.size(), 1u) << failures();
    EXPECT_EQ(report.failures[0],
              "test.scn:7: log: expected a line \"second\" after the previous match, found none; the lines after it: none");
}

TEST_F(ScriptTest, ExpectEventChecksTheOrderOfAnalyticsEvents) {
    const auto& report = run(R"(
call tag:controls Probe send "Level_Started"
call tag:controls Probe send "GamePlay_Pause"
call tag:controls Probe send "GamePlay_Resume"
expect event "Level_Started"
expect event "GamePlay_Resume"
expect event "GamePlay_Pause"
)");
    EXPECT_EQ(report.passed, 2);
    ASSERT_EQ(report.failures.size(), 1u) << failures();
    EXPECT_EQ(report.failures[0],
              "test.scn:7: analytics: expected an event \"GamePlay_Pause\" after the previous match, found none; the events "
              "after it: none");
}

TEST_F(ScriptTest, ASearchThatFindsNothingShowsTheLastLinesAfterTheCursor) {
    // Nothing has matched yet, so the search covers all four events. The message shows the last
    // three and puts ... for what came before them, here "a".
    run(R"(
call tag:controls Probe send "a"
call tag:controls Probe send "b"
call tag:controls Probe send "c"
call tag:controls Probe send "d"
expect event "z"
)");
    EXPECT_EQ(failures(),
              "test.scn:6: analytics: expected an event \"z\" after the previous match, found none; the events after it: ..., "
              "\"b\", \"c\", \"d\"\n");
}

TEST_F(ScriptTest, ExpectationsSeeTheSceneThatASceneChangeBrings) {
    // Probe::next only asks for the scene at build index 1. The change comes with the next frame,
    // so "Basic" is still the scene until frames 1 has run. After that tag:controls is looked up
    // anew and finds the Probe of "Second", with its own label.
    const auto& report = run(R"(
call tag:controls Probe next
expect scene Basic
frames 1
expect scene Second
expect tag:controls Probe label == "second"
)");
    // The total counts expectations only; the call and the frames line add nothing to it.
    EXPECT_EQ(report.summary(), "3 passed, 0 failed") << failures();
}

}  // namespace
}  // namespace scripttest
