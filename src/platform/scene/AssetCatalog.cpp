/*
 * Merges the JSON files of the catalog folder into one set of names per asset kind and answers
 * lookups in it. Loading checks the shape of each file as it goes and throws at the first fault,
 * so a caller gets a whole catalog or none.
 */
#include "platform/scene/AssetCatalog.h"

#include <algorithm>
#include <vector>

#include "platform/scene/SceneFault.h"
#include "platform/scene/SceneFiles.h"

namespace iron::scenefile {

AssetCatalog AssetCatalog::load(const std::filesystem::path& assetDir) {
    AssetCatalog catalog;
    const std::filesystem::path folder = assetDir / "catalog";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return catalog;

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // A directory is listed in no particular order; sorting makes the same file's fault come up
    // first on every machine.
    std::sort(files.begin(), files.end());

    for (const std::filesystem::path& path : files) {
        const std::string file = "catalog/" + path.filename().string();
        std::optional<std::string> text = readTextFile(path);
        if (!text) fail(file, "", "cannot read the file");
        const nlohmann::json root = parseJson(*text, file);
        if (!root.is_object()) fail(file, "", "expected an object of asset kinds, found " + describeJson(root));
        for (const auto& [kind, names] : root.items()) {
            const std::string kindPointer = childPointer("", kind);
            if (!names.is_array()) fail(file, kindPointer, "expected an array of names, found " + describeJson(names));
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (!names[i].is_string()) {
                    fail(file, childPointer(kindPointer, i), "expected a name (string), found " + describeJson(names[i]));
                }
                // A kind may be spread over several files: names gather in one set, so a repeated
                // name is kept once and is no fault.
                catalog.add(kind, names[i].get<std::string>());
            }
        }
    }
    return catalog;
}

bool AssetCatalog::has(std::string_view kind, std::string_view name) const {
    // The maps compare with std::less<>, which lets a string_view be looked up without building a
    // string.
    auto it = names_.find(kind);
    return it != names_.end() && it->second.find(name) != it->second.end();
}

}  // namespace iron::scenefile
