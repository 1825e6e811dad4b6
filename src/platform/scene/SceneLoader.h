#pragma once
// Scene and template files (JSON with comments) and the build order. A file is checked whole
// before anything is created: on any error the current scene stays and one error line names the
// file and the JSON pointer of the bad value (line and column for malformed JSON).

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"

namespace iron {

// What went wrong in a scene or template file.
struct SceneError {
    // The file at fault: a scene by its file name ("The City 1.json"), a template as
    // "templates/<Name>.json", a catalog file as "catalog/<name>.json", the build order as "build.json".
    std::string file;
    std::string pointer;  // JSON pointer of the bad value ("" for malformed JSON or the file as a whole)
    int line = 0;         // for malformed JSON, counted from 1
    int column = 0;
    std::string message;
    // "file: /objects/0/components/1/speed: expected float, found string",
    // "file:12:5: malformed JSON: ...", or "file: message" when no value is at fault.
    std::string toString() const;
};

class SceneLoader : public SceneSource {
public:
    // `assetDir` holds scenes/ (with build.json), templates/ and catalog/.
    SceneLoader(const TypeRegistry& types, std::filesystem::path assetDir);

    // Reads scenes/build.json; false (and one error line on `log`) when it is missing or bad.
    bool loadBuildOrder(Log& log);

    int sceneCount() const override;
    std::string sceneName(int index) const override;
    int sceneIndex(std::string_view name) const override;
    bool loadScene(World& world, int index) override;

    // Loads a scene file from any path (tests, tools): checked whole, then it replaces the
    // world's scene. `buildIndex` is what the world reports as the loaded scene's index.
    bool loadSceneFile(World& world, const std::filesystem::path& file, int buildIndex = -1);
    // Loads scene text (tests); `fileName` names it in errors.
    bool loadSceneText(World& world, std::string_view text, const std::string& fileName, int buildIndex = -1);
    // Checks scene text without touching the world; nullopt when it is sound.
    std::optional<SceneError> check(std::string_view text, const std::string& fileName) const;

    const std::filesystem::path& assetDir() const { return assetDir_; }

private:
    struct Impl;
    const TypeRegistry& types_;
    std::filesystem::path assetDir_;
    std::vector<std::string> buildOrder_;
};

}  // namespace iron
