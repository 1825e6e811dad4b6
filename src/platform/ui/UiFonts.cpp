/*
 * Reads a font file into memory, bakes it into the ImGui atlas at several sizes and picks one by
 * drawn height. When the read, the header check or the atlas build fails, the built-in font
 * replaces it, so pick has a font to return. The ImGui context must exist before construction.
 */
#include "platform/ui/UiFonts.h"

#include <imgui.h>

#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

namespace iron {

namespace {

// Keep ascending, because pick takes the first size that is large enough: 20 pixels gets 36, and
// 100 falls back to 72.
constexpr float kBakedSizes[] = {18.0f, 36.0f, 72.0f};

// TrueType or OpenType, by the first four bytes; ImGui would stop the program on anything else.
bool looksLikeFont(const std::vector<unsigned char>& d) {
    if (d.size() < 12) return false;
    const unsigned tag = (unsigned(d[0]) << 24) | (unsigned(d[1]) << 16) | (unsigned(d[2]) << 8) | unsigned(d[3]);
    return tag == 0x00010000u || tag == 0x4F54544Fu /* OTTO */ || tag == 0x74727565u /* true */;
}

}  // namespace

UiFonts::UiFonts(const std::filesystem::path& file, Log& log) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    std::ifstream in(file, std::ios::binary);
    if (in) data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (looksLikeFont(data_)) {
        for (float size : kBakedSizes) {
            ImFontConfig cfg;
            // The buffer belongs to data_ and is shared by the sizes, so ImGui must not free it.
            cfg.FontDataOwnedByAtlas = false;
            cfg.OversampleH = 2;
            cfg.OversampleV = 1;
            fonts_.push_back(atlas.AddFontFromMemoryTTF(data_.data(), static_cast<int>(data_.size()), size, &cfg));
        }
        loaded_ = atlas.Build();
    }
    if (!loaded_) {
        log.error("ui: cannot read the font \"" + file.string() + "\" (install fonts-dejavu-core); using the built-in font");
        atlas.Clear();
        fonts_ = {atlas.AddFontDefault()};
        atlas.Build();
    }
}

ImFont* UiFonts::pick(float pixels) const {
    for (ImFont* f : fonts_) {
        if (f->FontSize >= pixels) return f;
    }
    return fonts_.back();
}

}  // namespace iron
