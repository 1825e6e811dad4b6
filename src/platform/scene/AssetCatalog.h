#pragma once
// The asset names each kind knows ("AudioClip": ["click", ...]), merged from every
// assets/catalog/*.json. Scene files may only name assets listed here.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace iron::scenefile {

class AssetCatalog {
public:
    // Reads every catalog/*.json of `assetDir` in name order; a missing catalog folder is an
    // empty catalog. A bad catalog file is a fault naming it ("catalog/audio.json: /AudioClip/2: ...").
    static AssetCatalog load(const std::filesystem::path& assetDir);

    // True when `kind` lists `name`.
    bool has(std::string_view kind, std::string_view name) const;
    // Adds a name (tests, tools).
    void add(const std::string& kind, const std::string& name) { names_[kind].insert(name); }

private:
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> names_;
};

}  // namespace iron::scenefile
