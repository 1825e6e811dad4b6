/*
 * Loads scenes by build index, by file or from text, and keeps the build order that maps indices
 * to names. Each way of loading ends in loadSceneText, which first makes a complete plan from the
 * text, catalog and templates and only then touches the world. Faults travel as SceneFault
 * exceptions up to the public methods, which log them and return false, or hand them back in the
 * case of check(). loadBuildOrder has to succeed before an index or a name finds anything.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>

#include "platform/scene/AssetCatalog.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneFault.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/SceneReader.h"
#include "platform/scene/SceneResolver.h"

namespace iron {

using namespace scenefile;

// Uses the most exact position it has: "a.json:3:14: ..." when a line is known, else "a.json:
// /scenes/2: ..." with a pointer, else the file alone. Lines count from 1, so 0 means none is
// known.
std::string SceneError::toString() const {
    if (line > 0) return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
    if (!pointer.empty()) return file + ": " + pointer + ": " + message;
    return file + ": " + message;
}

struct SceneLoader::Impl {
    // Checks a scene text whole (with its catalog and templates); throws SceneFault.
    static ScenePlan plan(const SceneLoader& loader, std::string_view text, const std::string& file) {
        // Read from disk again for every plan, so a changed catalog counts from the next load on.
        // A fault in it fails the scene too, under the catalog file's own name.
        const AssetCatalog catalog = AssetCatalog::load(loader.assetDir_);
        const nlohmann::json root = parseJson(text, file);
        const SceneReader reader(loader.types_, catalog);
        FileDesc scene = reader.readScene(root, file);
        return SceneResolver(reader, loader.assetDir_).resolve(std::move(scene));
    }
};

SceneLoader::SceneLoader(const TypeRegistry& types, std::filesystem::path assetDir)
    : types_(types), assetDir_(std::move(assetDir)) {}

// Fills a local list and hands it over only at the end, so a fault anywhere leaves the earlier
// build order in force.
bool SceneLoader::loadBuildOrder(Log& log) {
    const std::string file = "build.json";
    try {
        std::optional<std::string> text = readTextFile(assetDir_ / "scenes" / file);
        if (!text) fail(file, "", "cannot read the file");
        const nlohmann::json root = parseJson(*text, file);
        // Besides giving a clear message, this guards the lookup below: operator[] on a const JSON
        // object must not be given a missing key.
        if (!root.is_object() || !root.contains("scenes")) fail(file, "", "expected {\"scenes\": [names...]}");
        for (const auto& [key, value] : root.items()) {
            if (key != "scenes") fail(file, childPointer("", key), "unknown key \"" + key + "\"");
        }
        const nlohmann::json& list = root["scenes"];
        if (!list.is_array()) fail(file, "/scenes", "expected an array of scene names, found " + describeJson(list));
        std::vector<std::string> names;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = childPointer("/scenes", i);
            if (!list[i].is_string()) fail(file, at, "expected a scene name (string), found " + describeJson(list[i]));
            std::string name = list[i].get<std::string>();
            if (!isSafeName(name)) fail(file, at, "scene name \"" + name + "\" must name a file inside the scenes folder");
            // sceneIndex returns the first match, so a name listed twice would have a second index
            // that no name leads to.
            if (std::find(names.begin(), names.end(), name) != names.end())
                fail(file, at, "scene \"" + name + "\" is listed twice");
            names.push_back(std::move(name));
        }
        buildOrder_ = std::move(names);
        return true;
    } catch (const SceneFault& fault) {
        log.error(fault.error.toString());
        return false;
    }
}

int SceneLoader::sceneCount() const { return static_cast<int>(buildOrder_.size()); }

// Gives an empty string for an index out of range. That can't be mistaken for a listed scene,
// since isSafeName keeps empty names out of the build order.
std::string SceneLoader::sceneName(int index) const {
    return index >= 0 && index < sceneCount() ? buildOrder_[static_cast<std::size_t>(index)] : std::string();
}

// Returns -1 for a name that isn't listed, which sceneName in turn answers with an empty string.
int SceneLoader::sceneIndex(std::string_view name) const {
    auto it = std::find(buildOrder_.begin(), buildOrder_.end(), name);
    return it == buildOrder_.end() ? -1 : static_cast<int>(it - buildOrder_.begin());
}

bool SceneLoader::loadScene(World& world, int index) {
    const std::string name = sceneName(index);
    if (name.empty()) {
        world.log().error("loadScene: no scene at build index " + std::to_string(index));
        return false;
    }
    // The build order only holds safe names; a second look costs nothing next to reading a file.
    if (!isSafeName(name)) {
        world.log().error("loadScene: scene name \"" + name + "\" must name a file inside the scenes folder");
        return false;
    }
    // The index goes along with the path so that the world can be told which scene became active.
    return loadSceneFile(world, assetDir_ / "scenes" / (name + ".json"), index);
}

bool SceneLoader::loadSceneFile(World& world, const std::filesystem::path& file, int buildIndex) {
    const std::string fileName = file.filename().string();
    std::optional<std::string> text = readTextFile(file);
    if (!text) {
        world.log().error(fileName + ": cannot read the file");
        return false;
    }
    return loadSceneText(world, *text, fileName, buildIndex);
}

// Returns false with the current scene still running when the text has a fault, because planning
// is finished before anything is unloaded.
bool SceneLoader::loadSceneText(World& world, std::string_view text, const std::string& fileName, int buildIndex) {
    ScenePlan plan;
    try {
        plan = Impl::plan(*this, text, fileName);
    } catch (const SceneFault& fault) {
        world.log().error(fault.error.toString());
        return false;
    }
    // From here on there is no way back to the old scene, so every check that can throw a
    // SceneFault has to stay above this line.
    world.unloadScene();
    // Set before the new scene's load and enable handlers run, so they already see its index.
    world.setActiveScene(buildIndex);
    // Must be held throughout buildPlan: load and enable handlers wait for it, and without it they
    // could meet objects whose fields and references aren't set yet. It is released on return.
    World::Construction building(world);
    buildPlan(world, plan);
    return true;
}

// Runs the same planning as a real load and drops the plan, so it finds the faults loadSceneText
// would log, without needing a world. The result is nullopt when there is no fault.
std::optional<SceneError> SceneLoader::check(std::string_view text, const std::string& fileName) const {
    try {
        Impl::plan(*this, text, fileName);
        return std::nullopt;
    } catch (const SceneFault& fault) {
        return fault.error;
    }
}

}  // namespace iron
