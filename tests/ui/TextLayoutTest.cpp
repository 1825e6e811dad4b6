/*
 * Checks text layout and notice timing without a font or a graphics context. parseRichText turns a
 * string into runs of one size each, and layoutText places those runs in a rect, measuring them
 * through a function passed in. The tests pass halfSize, whose widths can be worked out by hand.
 * NoticeBoard is driven directly with post() and advance().
 */
#include <gtest/gtest.h>

#include "platform/ui/NoticeBoard.h"
#include "platform/ui/TextLayout.h"

namespace uitest {
namespace {

using namespace iron;

// The base size is 20. A closing tag returns to the enclosing size, so the nested case goes 30,
// 10, 30 and back to 20. A tag that is not accepted stays in the text without splitting the run,
// as "a</size>b" shows.
TEST(RichText, SizeTagsMakeRunsAndAnythingElseStaysAsWritten) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"plain", {{"plain", 20}}},
        {"Cars <size=40>3</size>/5", {{"Cars ", 20}, {"3", 40}, {"/5", 20}}},
        {"<size=30>a<size=10>b</size>c</size>d", {{"a", 30}, {"b", 10}, {"c", 30}, {"d", 20}}},
        {"<size=30>unclosed", {{"unclosed", 30}}},
        {"a</size>b", {{"a</size>b", 20}}},
        {"<size=x>a", {{"<size=x>a", 20}}},
        {"<size=-4>a", {{"<size=-4>a", 20}}},
        {"<size=12", {{"<size=12", 20}}},
        {"<b>bold</b>", {{"<b>bold</b>", 20}}},
        {"<size=12.5>a", {{"a", 12.5f}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseRichText(c.text, 20), c.runs) << c.text;
    // With the last argument false, even a well-formed tag is kept as text.
    EXPECT_EQ(parseRichText("<size=40>3</size>", 20, false), (std::vector<TextRun>{{"<size=40>3</size>", 20}}));
}

// Every character is as wide as half its size.
float halfSize(std::string_view text, float size) { return static_cast<float>(text.size()) * size * 0.5f; }

// Joins placed runs back into lines, starting a new one whenever y changes. The start value -1
// makes a first run at y = 0 open a line. It suits text of one size only: runs of different sizes
// on one line differ in y and would be split.
std::vector<std::string> lineTexts(const TextBlock& block) {
    std::vector<std::string> lines;
    float y = -1;
    for (const PlacedRun& r : block.runs) {
        if (r.position.y != y) lines.emplace_back(), y = r.position.y;
        lines.back() += r.text;
    }
    return lines;
}

TEST(TextLayout, WrapsBetweenWordsAndBreaksAtNewlines) {
    // 10 px per character at size 20; the rect holds 10 characters.
    const TextBlock block = layoutText(parseRichText("one two three\nfour averyverylongword x", 20), {100, 200},
                                       TextAlignment::UpperLeft, true, halfSize);
    // "one two three" needs 130 of the 100 pixels, so "three" wraps. The 17-letter word is wider
    // than the rect but is kept whole, which makes the block 170 wide; five lines of 20 make it
    // 100 tall.
    EXPECT_EQ(lineTexts(block), (std::vector<std::string>{"one two", "three", "four", "averyverylongword", "x"}));
    EXPECT_EQ(block.size, glm::vec2(170, 100));

    const TextBlock unwrapped =
        layoutText(parseRichText("one two three", 20), {100, 200}, TextAlignment::UpperLeft, false, halfSize);
    EXPECT_EQ(lineTexts(unwrapped), (std::vector<std::string>{"one two three"}));
}

TEST(TextLayout, AlignsLinesAndTheBlockInsideTheRect) {
    struct Case {
        TextAlignment alignment;
        glm::vec2 firstRun;
    };
    // "ab" is 20 wide and 20 tall in a 100 x 60 rect.
    const Case cases[] = {
        {TextAlignment::UpperLeft, {0, 0}},   {TextAlignment::UpperCenter, {40, 0}},   {TextAlignment::UpperRight, {80, 0}},
        {TextAlignment::MiddleLeft, {0, 20}}, {TextAlignment::MiddleCenter, {40, 20}}, {TextAlignment::LowerRight, {80, 40}},
    };
    // The free space is 80 across and 40 down: centring takes half of it, right and lower
    // alignment all of it.
    for (const Case& c : cases) {
        const TextBlock b = layoutText(parseRichText("ab", 20), {100, 60}, c.alignment, true, halfSize);
        ASSERT_EQ(b.runs.size(), 1u);
        EXPECT_EQ(b.runs[0].position, c.firstRun) << static_cast<int>(c.alignment);
    }
    // Trailing spaces do not push a centred line off centre.
    const TextBlock spaced = layoutText(parseRichText("ab   ", 20), {100, 60}, TextAlignment::UpperCenter, true, halfSize);
    EXPECT_EQ(spaced.runs[0].position.x, 40);
}

TEST(TextLayout, ALineIsAsTallAsItsLargestRun) {
    const TextBlock b =
        layoutText(parseRichText("a<size=40>B</size>\nc", 20), {200, 200}, TextAlignment::UpperLeft, true, halfSize);
    // The first line takes 40 from its larger run and the second 20, so "c" starts at y = 40.
    EXPECT_EQ(b.size.y, 60);
    ASSERT_EQ(b.runs.size(), 3u);
    EXPECT_GT(b.runs[0].position.y, b.runs[1].position.y);  // the small run sits low, on the big one's baseline
    EXPECT_EQ(b.runs[2].position.y, 40);
}

TEST(Notices, TheNewestShowsUntilItsTimeIsOver) {
    NoticeBoard board;
    EXPECT_EQ(board.current(), std::nullopt);
    board.post("Progress cannot be saved", 3);
    board.post("Second", 1);
    EXPECT_EQ(board.current(), "Second");
    board.advance(1);
    EXPECT_EQ(board.current(), "Progress cannot be saved");
    board.post("Progress cannot be saved", 3);  // again: its time starts over, no second copy
    // The restarted notice has 3 seconds, so it is still shown after 2.5 and gone once the next
    // 0.5 brings it to zero.
    board.advance(2.5f);
    EXPECT_EQ(board.shown(), std::vector<std::string>{"Progress cannot be saved"});
    board.advance(0.5f);
    EXPECT_EQ(board.current(), std::nullopt);
    // Empty text and a time of zero are both ignored, so neither post leaves an entry behind.
    board.post("", 3);
    board.post("never", 0);
    EXPECT_TRUE(board.shown().empty());
}

}  // namespace
}  // namespace uitest
