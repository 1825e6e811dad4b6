// Bad lines: each fails with its number and the reason, and the run goes on.

#include "ScriptFixture.h"

#include "platform/script/ScenarioFile.h"
#include "platform/script/ScriptTokens.h"

namespace scripttest {
namespace {

struct BadLine {
    const char* line;
    const char* reason;  // the failure line, after "test.scn:1: "
};

// Mixing the parameter interface into the existing fixture makes each table row a test of its own,
// with a newly built fixture, so no row sees what an earlier one did.
class BadLines : public ScriptTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadLines, FailTheirLineAndTheRunGoesOn) {
    const BadLine& c = GetParam();
    const auto& report = run(std::string(c.line) + "\nexpect tag:controls Probe count == 1\n");
    // Has to be an ASSERT, since the next line reads failures[0], which does not exist when the
    // bad line was accepted.
    ASSERT_EQ(report.failures.size(), 1u) << failures();
    // The whole text is compared, so the wording and quoting of a message are fixed by its row.
    // Changing a message means changing the row with it.
    EXPECT_EQ(report.failures[0], std::string("test.scn:1: ") + c.reason);
    EXPECT_EQ(report.passed, 1) << "the line after the bad one still ran";
}

// Several rows sit just past a limit: -1 and 1000001 are the nearest whole numbers outside 0 to
// 1000000, and 99999999999, too large for 32 bits, must give the same reason instead of wrapping
// round. A frame time of 0 is refused although 0 frames are allowed. The word "frames" in quotes
// is a string and so no command. The unterminated quote is at column 13 counted from 1, because
// "expect text " fills the first 12.
INSTANTIATE_TEST_SUITE_P(Commands, BadLines, ::testing::Values(
    BadLine{"prss /x", "unknown command \"prss\""},
    BadLine{"\"frames\" 1", "unknown command \"frames\""},
    BadLine{"frames", "usage: frames N [DT]"},
    BadLine{"frames -1", "frames: N is a whole number of frames from 0 to 1000000, found -1"},
    BadLine{"frames 2.5", "frames: N is a whole number of frames from 0 to 1000000, found 2.5"},
    BadLine{"frames 1000001", "frames: N is a whole number of frames from 0 to 1000000, found 1000001"},
    BadLine{"frames 99999999999", "frames: N is a whole number of frames from 0 to 1000000, found 99999999999"},
    BadLine{"frames 1 0", "frames: DT is a frame time in seconds above 0, found 0"},
    BadLine{"seconds soon", "seconds: S is a number of seconds from 0 to 10000, found soon"},
    BadLine{"seconds 1e9", "seconds: S is a number of seconds from 0 to 10000, found 1e9"},
    BadLine{"expect text \"/Main Camera/Canvas/Title", "malformed line: unterminated quote (opened at column 13)"},
    BadLine{"key banana", "unknown key \"banana\" (escape, space, enter, a to z, 0 to 9 ...)"},
    BadLine{"setting Tank1 x", "setting \"Tank1\": expected a whole number, found x"},
    BadLine{"scene Nowhere", "scene Nowhere did not load: loadScene: no scene named \"Nowhere\" in the build order"},
    BadLine{"scene 9", "scene 9 did not load: loadScene: no scene at build index 9"},
    BadLine{"expect", "usage: expect TARGET COMPONENT FIELD OP VALUE (or expect static|active|exists|text|position|offset|setting|log|event|scene|banner|focus ...)"},
    BadLine{"screenshot shot.png", "screenshot needs an offscreen or windowed run; this one is headless"}));

// The rows cover the form of a target, the search for its first object, and the steps that follow
// it. A step that cannot be parsed is reported by itself, while one that fails when followed comes
// after the full target, so the reader sees how far the path got. The array items has 3 elements:
// index 7 is outside it, but index 1 is inside and holds an empty reference, which has a reason of
// its own.
INSTANTIATE_TEST_SUITE_P(Targets, BadLines, ::testing::Values(
    BadLine{"press Logic", "press: bad target Logic: a target is an object path (/A/B), tag:NAME, name:NAME or type:NAME"},
    BadLine{"press /Nope", "press: /Nope: no object at the path \"/Nope\""},
    BadLine{"press tag:Nope", "press: tag:Nope: no active object with the tag \"Nope\""},
    BadLine{"press name:Hidden", "press: name:Hidden: no active object named \"Hidden\""},
    BadLine{"press type:Nope", "press: type:Nope: unknown component type \"Nope\""},
    BadLine{"press type:Slider", "press: type:Slider: no active object with a Slider component"},
    BadLine{"press /Logic", "press /Logic: \"Logic\" has no Button component"},
    BadLine{"press tag:controls>Probe", "press: bad step \">Probe\": a step is >Component.field or >Component.field[i]"},
    BadLine{"press tag:controls>Probe.items[x]", "press: bad index [x] in \">Probe.items[x]\": an index is a whole number from 0"},
    BadLine{"press tag:controls>Probe.items[7]", "press: tag:controls>Probe.items[7]: step >Probe.items[7]: index 7 is outside the array (3 elements)"},
    BadLine{"press tag:controls>Probe.items[1]", "press: tag:controls>Probe.items[1]: step >Probe.items[1]: the reference is empty (null)"},
    BadLine{"press tag:controls>Probe.count", "press: tag:controls>Probe.count: step >Probe.count: count is int, not a reference to an object or component"},
    BadLine{"press tag:controls>Text.text", "press: tag:controls>Text.text: step >Text.text: \"Logic\" has no Text component"},
    BadLine{"press tag:controls>Probe.nope", "press: tag:controls>Probe.nope: step >Probe.nope: Probe has no field \"nope\""}));

// Values are not converted between kinds: a quoted "3" is no whole number, a bare word is no
// string, 1 is no boolean, and nan is no number. 99999999999 has the right form but exceeds the
// int maximum of 2147483647, so its reason speaks of size. A target given as an argument or a
// value is resolved as well, and its own failure text follows the prefix of the call or set. Array
// elements and working state are refused with different reasons, since both exist but cannot be
// set.
INSTANTIATE_TEST_SUITE_P(CallsAndSets, BadLines, ::testing::Values(
    BadLine{"call tag:controls Nope bump", "call tag:controls: unknown component type \"Nope\""},
    BadLine{"call tag:controls Probe fly", "call: Probe has no method \"fly\""},
    BadLine{"call tag:controls Probe add", "call: Probe.add needs an argument (int)"},
    BadLine{"call tag:controls Probe bump 1", "call: Probe.bump takes no argument"},
    BadLine{"call tag:controls Probe add \"3\"", "call Probe.add: expected a whole number, found \"3\""},
    BadLine{"call tag:controls Probe add 99999999999", "call Probe.add: 99999999999 is too large for an int"},
    BadLine{"call tag:controls Probe rename plain", "call Probe.rename: expected a quoted string, found plain"},
    BadLine{"call tag:controls Probe point /Nope", "call Probe.point: /Nope: no object at the path \"/Nope\""},
    BadLine{"set tag:controls Probe count 1.5", "set Probe.count: expected a whole number, found 1.5"},
    BadLine{"set tag:controls Probe speed nan", "set Probe.speed: expected a number, found nan"},
    BadLine{"set tag:controls Probe flag 1", "set Probe.flag: expected true or false, found 1"},
    BadLine{"set tag:controls Probe nope 1", "set: Probe has no field \"nope\""},
    BadLine{"set tag:controls Probe frames 3", "set Probe.frames: it is working state, which a scenario may read but not set"},
    BadLine{"set tag:controls Probe items[0] null", "set Probe.items[0]: a scenario sets whole fields, not array elements"},
    BadLine{"set tag:controls Probe items null", "set Probe.items: values of array of object reference cannot be written in a scenario"},
    BadLine{"set tag:controls Probe offset 1 2", "usage: set TARGET COMPONENT FIELD VALUE (Probe.offset is vector of 3 numbers)"},
    BadLine{"set tag:controls Probe caption /Logic", "set Probe.caption: /Logic: \"Logic\" has no Text component"},
    BadLine{"set static Probe.nope 1", "set: Probe has no shared static \"nope\""},
    BadLine{"set static Nope.x 1", "set: no shared statics of a class \"Nope\""},
    BadLine{"set static Probe 1", "set: bad static \"Probe\": write CLASS.FIELD"}));

// None of these compares two values and finds them different; each fails because the comparison
// cannot be made. Indices start at 0, so items[3] is the first one outside an array of 3 elements.
// Unlike set, expect accepts an index, which is why that row complains of the range and not of the
// brackets. A vector needs all its numbers: two for offset give the usage line, not a comparison
// of the first two.
INSTANTIATE_TEST_SUITE_P(Expectations, BadLines, ::testing::Values(
    BadLine{"expect tag:controls Probe count ~ 1", "expect: unknown comparison ~ (== != < <= > >=)"},
    BadLine{"expect tag:controls Probe count == x", "expect tag:controls Probe.count: expected a whole number, found x"},
    BadLine{"expect tag:controls Probe label < \"a\"", "expect tag:controls Probe.label: < does not apply to string values (only == and !=)"},
    BadLine{"expect tag:controls Probe offset == 1 2", "usage: expect TARGET COMPONENT FIELD OP VALUE (tag:controls Probe.offset is vector of 3 numbers)"},
    BadLine{"expect tag:controls Probe items == null", "expect tag:controls Probe.items: values of array of object reference cannot be written in a scenario"},
    BadLine{"expect tag:controls Probe items[3] == null", "expect: Probe.items[3]: the index is outside the array (3 elements)"},
    BadLine{"expect tag:controls Probe count[0] == 1", "expect: Probe.count is not an array"},
    BadLine{"expect text tag:controls \"x\"", "expect text tag:controls: \"Logic\" has no Text component"},
    BadLine{"expect text \"/Main Camera/Canvas/Title\" Level", "expect text \"/Main Camera/Canvas/Title\": the text goes in quotes, found Level"},
    BadLine{"expect active tag:controls yes", "expect active tag:controls: expected true or false, found yes"},
    BadLine{"expect position tag:controls 1 2", "usage: expect position TARGET X Y Z [TOL]"},
    BadLine{"expect position tag:controls 1 2 3 -1", "expect position tag:controls: TOL is a tolerance from 0"},
    BadLine{"expect static Probe.shared == \"0\"", "expect Probe.shared: expected a whole number, found \"0\""},
    BadLine{"expect log second", "expect log: the line goes in quotes, found second"},
    BadLine{"expect event", "usage: expect event \"NAME\""}));

TEST(ScriptTokens, QuotesMakeOneWordAndHashStartsAComment) {
    auto words = tokenizeLine(R"(expect text "/Main Camera/Canvas" "say \"hi\" \\ # not a comment" tag:"a b">X.y # comment)");
    ASSERT_TRUE(words) << words.error();
    // The five are expect, text, the path, the escaped phrase and the target. The last # stands
    // outside quotes, so it and the rest of the line make no word.
    ASSERT_EQ(words->size(), 5u);
    EXPECT_EQ((*words)[2].text, "/Main Camera/Canvas");
    EXPECT_TRUE((*words)[2].isString());
    EXPECT_EQ((*words)[3].text, "say \"hi\" \\ # not a comment");
    // Quotes inside a word join what they hold to the text around them, so the space does not
    // split the target. The word still does not count as a string, unlike one that is quoted as a
    // whole.
    EXPECT_EQ((*words)[4].text, "tag:a b>X.y");
    EXPECT_FALSE((*words)[4].isString());
    // The position counts in the text without its quotes: "tag:a b" fills 0 to 6, so the > is at
    // 7. It was written outside the quotes, which makes it plain.
    EXPECT_TRUE((*words)[4].plainAt(7, '>'));

    auto empty = tokenizeLine(R"(x "")");
    ASSERT_TRUE(empty);
    EXPECT_TRUE((*empty)[1].isString()) << "an empty quoted string is a string";
}

TEST(ScenarioFile, TextIsUtf8WithoutNulBytes) {
    EXPECT_TRUE(isText("frames 1\n# Größe ✓ 🚀\n"));
    // The explicit length keeps the NUL and what follows it: 6 letters, the NUL, a space and a
    // digit make 9. Without it the string would end after "frames" and be valid text.
    EXPECT_FALSE(isText(std::string("frames\0 1", 9)));
    EXPECT_FALSE(isText("\xff\xfe"));             // not UTF-8 at all
    EXPECT_FALSE(isText("\xc3"));                 // cut short
    // These bytes would decode to 0x2F, which UTF-8 must write as one byte, and those on the next
    // line to U+D800. Both have proper lead and continuation bytes, so checking the byte pattern
    // alone would let them through.
    EXPECT_FALSE(isText("\xc0\xaf"));             // overlong "/"
    EXPECT_FALSE(isText("\xed\xa0\x80"));         // a surrogate
}

}  // namespace
}  // namespace scripttest
