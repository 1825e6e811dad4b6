#pragma once
// Breaking a Text into lines: rich-text size runs, word wrap at the rect's width and alignment.
// The font is asked only for widths, so this runs (and is tested) without a GL context.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Text.h"

namespace iron {

// A stretch of text in one size.
struct TextRun {
    std::string text;
    float size = 0;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits `text` into runs: `<size=N>` ... `</size>` sets the size of what it encloses (nested
// tags stack; an unclosed tag runs to the end). A tag that is not a well-formed size tag, or a
// `</size>` without an opening one, stays as written. Without `rich` the text is one run.
std::vector<TextRun> parseRichText(std::string_view text, float baseSize, bool rich = true);

// The width of `text` drawn at `size`.
using MeasureText = std::function<float(std::string_view text, float size)>;

// A run placed inside the rect; `position` is its top left relative to the rect's.
struct PlacedRun {
    std::string text;
    float size = 0;
    glm::vec2 position{0.0f};
};

struct TextBlock {
    std::vector<PlacedRun> runs;
    glm::vec2 size{0.0f};  // the lines' extent
};

// Lays runs out in a rect of `rectSize`: lines break at '\n' and, with `wrap`, between words
// where a line would pass the width (a word wider than the rect keeps a line of its own). Each
// line is as tall as its largest run.
TextBlock layoutText(const std::vector<TextRun>& runs, glm::vec2 rectSize, TextAlignment alignment, bool wrap,
                     const MeasureText& measure);

}  // namespace iron
