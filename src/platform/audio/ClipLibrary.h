#pragma once
// The sounds behind clip names. The game's clips are made in code at start-up (ClipSynth), so
// the game ships no sound files; scenes name them as the catalog does ("button_click",
// "level_music"), and a few plain names stand for the same sounds ("click", "engine_hum").

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace iron {

// One sound as samples: mono, 16 bits, at `sampleRate`.
struct ClipData {
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
    // Made to repeat without a seam (footsteps, the hum).
    bool seamless = false;

    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

class ClipLibrary {
public:
    // The game's eight clips at `sampleRate`, under their own names and the names scenes use.
    static ClipLibrary synthesised(int sampleRate = 44100);

    void add(const std::string& name, ClipData clip);
    // Makes `name` another name of the clip `target` (which must be added first).
    void alias(const std::string& name, const std::string& target);
    // The clip a name stands for, or nullptr.
    const ClipData* find(std::string_view name) const;
    // The clips' own names (not the other names), in name order.
    std::vector<std::string> names() const;
    // Every name that finds a clip, other names included, in name order.
    std::vector<std::string> allNames() const;

private:
    std::map<std::string, ClipData, std::less<>> clips_;
    std::map<std::string, std::string, std::less<>> aliases_;
};

}  // namespace iron
