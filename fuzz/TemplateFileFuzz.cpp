// Template files as the loader reads them when a scene names one: the input is written as
// templates/Fuzzed.json beside the shipped templates (which it may name), and a scene with one
// TemplateSpawner placing it is loaded and played for a few frames.

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "FuzzGame.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSpawnerScene =
    R"({"objects": [{"name": "Spawner", "components": [{"type": "TemplateSpawner", "prefab": {"template": "Fuzzed"}}]}]})";

// The shipped catalog and templates, linked into a folder of our own that also holds the input.
fs::path assetCopy() {
    const fs::path shipped = IRONSHIFT_ASSET_DIR;
    const fs::path dir = fuzzing::FuzzGame::scratch() / "assets";
    fs::create_directories(dir / "templates");
    fs::create_directories(dir / "scenes");
    fs::create_directory_symlink(shipped / "catalog", dir / "catalog");
    for (const auto& entry : fs::directory_iterator(shipped / "templates")) {
        fs::create_symlink(entry.path(), dir / "templates" / entry.path().filename());
    }
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": []})";
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path assets = assetCopy();
    static fuzzing::FuzzGame game(assets);
    {
        std::ofstream out(assets / "templates" / "Fuzzed.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    game.beginInput();
    if (game.scenes().loadSceneText(game.world(), kSpawnerScene, "Spawner.json")) game.frames(3);
    return 0;
}
