/*
 * Turns marked-up text into placed pieces in two stages. parseRichText cuts it into runs of one
 * size, with a stack of sizes for nesting. layoutText splits the runs into words, spaces and line
 * breaks, fills lines greedily by measured width, and positions them in a second pass. That pass
 * has to wait, since alignment needs the final line widths and the total height.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <charconv>

namespace iron {

namespace {

// "<size=N>" at the start of `s`: its length and N.
bool openingTag(std::string_view s, std::size_t& length, float& size) {
    constexpr std::string_view prefix = "<size=";
    if (!s.starts_with(prefix)) return false;
    const std::size_t close = s.find('>');
    if (close == std::string_view::npos) return false;
    const std::string_view number = s.substr(prefix.size(), close - prefix.size());
    float value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must fill the whole space up to the bracket, so 20px fails because parsing stops
    // at the p. Zero, negatives, NaN and anything above 1000 fail too.
    if (ec != std::errc{} || end != number.data() + number.size() || !(value > 0.0f) || value > 1000.0f) return false;
    length = close + 1;
    size = value;
    return true;
}

void append(std::vector<TextRun>& runs, std::string_view text, float size) {
    if (text.empty()) return;
    // Neighbouring runs of equal size merge, as when a tag repeats the size already in force.
    if (!runs.empty() && runs.back().size == size) runs.back().text += text;
    else runs.push_back({std::string(text), size});
}

// A line being filled. Wrapping measures from the cursor, while alignment uses the width, so
// trailing spaces do not push centred or right-aligned text aside.
struct Line {
    std::vector<PlacedRun> runs;
    float width = 0;   // up to the end of its last word
    float cursor = 0;  // including spaces after it
    float height = 0;
};

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, float baseSize, bool rich) {
    std::vector<TextRun> runs;
    if (!rich) {
        append(runs, text, baseSize);
        return runs;
    }
    // The base size stays at the bottom: a closing tag counts only while something lies above it,
    // so back() is valid throughout.
    std::vector<float> sizes{baseSize};
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        float size = 0;
        const std::string_view rest = text.substr(i);
        const bool opens = rest[0] == '<' && openingTag(rest, length, size);
        const bool closes = !opens && sizes.size() > 1 && rest.starts_with("</size>");
        if (!opens && !closes) {
            ++i;
            continue;
        }
        // Text before the tag is flushed first, while the old size is still on top of the stack.
        append(runs, text.substr(start, i - start), sizes.back());
        if (opens) sizes.push_back(size);
        else sizes.pop_back(), length = std::string_view("</size>").size();
        i += length;
        start = i;
    }
    append(runs, text.substr(start), sizes.back());
    return runs;
}

TextBlock layoutText(const std::vector<TextRun>& runs, glm::vec2 rectSize, TextAlignment alignment, bool wrap,
                     const MeasureText& measure) {
    std::vector<Line> lines(1);
    // Returns false when it opened a new line without placing the piece. The caller's second try
    // succeeds because the fresh line has zero width, which rules out another wrap. In a rect 100
    // wide with the cursor at 60, a word of 45 wraps (105 > 100.5).
    auto place = [&](std::string_view piece, float size, bool space) {
        Line& line = lines.back();
        const float w = measure(piece, size);
        // Half a pixel of slack: a line measured to fit must not wrap on rounding.
        if (!space && wrap && line.width > 0.0f && line.cursor + w > rectSize.x + 0.5f) {
            lines.emplace_back();
            return false;
        }
        if (space && line.runs.empty()) return true;  // no spaces at the start of a wrapped line
        line.runs.push_back({std::string(piece), size, {line.cursor, 0.0f}});
        line.cursor += w;
        if (!space) line.width = line.cursor;
        line.height = std::max(line.height, size);
        return true;
    };
    for (const TextRun& run : runs) {
        std::string_view s = run.text;
        while (!s.empty()) {
            if (s[0] == '\n') {
                // A blank line has no run to give it height, so it takes the size of the run
                // holding the break.
                if (lines.back().height == 0.0f) lines.back().height = run.size;
                lines.emplace_back();
                s.remove_prefix(1);
                continue;
            }
            const bool space = s[0] == ' ';
            const std::size_t end = space ? s.find_first_not_of(' ') : s.find_first_of(" \n");
            const std::string_view piece = s.substr(0, std::min(end, s.size()));
            if (!place(piece, run.size, space)) place(piece, run.size, space);  // on a new line
            s.remove_prefix(piece.size());
        }
    }
    // A line break at the very end would otherwise leave an empty last line.
    if (lines.back().runs.empty() && lines.back().height == 0.0f && lines.size() > 1) lines.pop_back();

    // Dropping trailing spaces needs no width correction, since the width stopped at the last
    // word.
    for (Line& l : lines) {
        while (!l.runs.empty() && l.runs.back().text.find_first_not_of(' ') == std::string::npos) l.runs.pop_back();
    }
    TextBlock block;
    for (const Line& l : lines) {
        block.size.x = std::max(block.size.x, l.width);
        block.size.y += l.height;
    }
    // Relies on the enum listing three columns per row: MiddleRight is 5, so column 5 % 3 = 2 and
    // row 5 / 3 = 1.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // A block 40 high centred in a rect of 100 starts at 30; one taller than the rect starts above
    // it.
    float y = row == 0 ? 0.0f : (rectSize.y - block.size.y) * (row == 1 ? 0.5f : 1.0f);
    for (const Line& l : lines) {
        const float x = column == 0 ? 0.0f : (rectSize.x - l.width) * (column == 1 ? 0.5f : 1.0f);
        for (const PlacedRun& r : l.runs) {
            // Runs of a smaller size sit on the line's baseline, not at its top.
            block.runs.push_back({r.text, r.size, {x + r.position.x, y + (l.height - r.size) * 0.8f}});
        }
        y += l.height;
    }
    return block;
}

}  // namespace iron
