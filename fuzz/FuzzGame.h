#pragma once
// What every fuzz target runs its input against: the game's own world (platform and game
// types, the shipped assets or a copy of them) over a scratch data folder, with a quiet log whose
// kept lines are bounded so millions of runs do not grow it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/host/DataFolder.h"
#include "platform/app/run/WorldBuilder.h"

namespace fuzzing {

class FuzzGame {
public:
    // A world over `assetDir` (the shipped assets when empty).
    explicit FuzzGame(std::filesystem::path assetDir = {});

    iron::WorldBuilder& game() { return *builder_; }
    iron::SceneLoader& scenes() { return *builder_->scenes(); }
    iron::World& world() { return builder_->world(); }
    // Puts the shared statics, the clock's scale and the kept log lines back as a run starts, so
    // an input behaves the same whatever ran before it.
    void beginInput();
    // Runs `count` frames of 1/60 s.
    void frames(int count);

    // A scratch folder that lives as long as the process (for asset copies).
    static const std::filesystem::path& scratch();

private:
    std::optional<iron::DataFolder> data_;
    std::unique_ptr<iron::WorldBuilder> builder_;
};

// The bytes of a fuzz input as text.
inline std::string_view asText(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing
