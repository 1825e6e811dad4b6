#pragma once
// The font atlas: one typeface baked at a few sizes, the nearest larger one picked for each size
// drawn so text stays sharp from small labels to large titles. Private to the widget renderer.

#include <filesystem>
#include <vector>

struct ImFont;

namespace iron {

class Log;

class UiFonts {
public:
    // Adds the fonts to the current ImGui context's atlas; a file that cannot be read or is no
    // font is one log line, and ImGui's built-in font stands in.
    UiFonts(const std::filesystem::path& file, Log& log);

    // The baked font to draw `pixels`-high text with.
    ImFont* pick(float pixels) const;
    bool loaded() const { return loaded_; }

private:
    std::vector<unsigned char> data_;  // the atlas reads it whenever it rebuilds
    std::vector<ImFont*> fonts_;       // ascending sizes
    bool loaded_ = false;
};

}  // namespace iron
