/*
 * Maps names to samples through two tables, one owning the clips and one giving further names for
 * them. Clips must be added before their aliases, and lookups try the clips first.
 */
#include "platform/audio/ClipLibrary.h"

#include <set>
#include <stdexcept>

#include "platform/audio/ClipSynth.h"

namespace iron {

ClipLibrary ClipLibrary::synthesised(int sampleRate) {
    ClipLibrary library;
    library.add("click", clipsynth::click(sampleRate));
    library.add("rocket_launch", clipsynth::rocketLaunch(sampleRate));
    library.add("explosion", clipsynth::explosion(sampleRate));
    library.add("footsteps", clipsynth::footsteps(sampleRate));
    library.add("transform", clipsynth::transformWhirr(sampleRate));
    library.add("success", clipsynth::successJingle(sampleRate));
    library.add("failure", clipsynth::failureSting(sampleRate));
    library.add("engine_hum", clipsynth::engineHum(sampleRate));
    // The names the scenes and the asset catalog use.
    library.alias("button_click", "click");
    library.alias("level_complete", "success");
    library.alias("level_fail", "failure");
    library.alias("level_music", "engine_hum");
    library.alias("rocket", "rocket_launch");
    return library;
}

// Adding a name again replaces its samples; aliases hold the name, not the data, so they lead to
// the new clip.
void ClipLibrary::add(const std::string& name, ClipData clip) { clips_[name] = std::move(clip); }

void ClipLibrary::alias(const std::string& name, const std::string& target) {
    // Only real clips are accepted as targets, so aliases never chain.
    if (!clips_.contains(target)) throw std::invalid_argument("no clip \"" + target + "\" to call \"" + name + "\"");
    aliases_[name] = target;
}

const ClipData* ClipLibrary::find(std::string_view name) const {
    if (auto it = clips_.find(name); it != clips_.end()) return &it->second;
    // One further call is enough: "level_music" is not a clip, its alias gives "engine_hum", and
    // that is found among the clips.
    if (auto a = aliases_.find(name); a != aliases_.end()) return find(a->second);
    return nullptr;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

std::vector<std::string> ClipLibrary::allNames() const {
    // The set sorts both tables together and keeps a name once if it is in both.
    std::set<std::string> all;
    for (const auto& [name, clip] : clips_) all.insert(name);
    for (const auto& [name, target] : aliases_) all.insert(name);
    return {all.begin(), all.end()};
}

}  // namespace iron
