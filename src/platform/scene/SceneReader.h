#pragma once
// Internal to the scene loader, the first pass: checks a file's structure, component types,
// field names and value types, asset names and method signatures against the registry, and
// collects the path of every object. References stay paths and names until resolving.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/TypeRegistry.h"
#include "platform/scene/AssetCatalog.h"
#include "platform/scene/SceneDescription.h"

namespace iron::scenefile {

class SceneReader {
public:
    SceneReader(const TypeRegistry& types, const AssetCatalog& catalog) : types_(types), catalog_(catalog) {}

    // A scene file: {"objects": [...], "sky": {"asset": "..."}}.
    FileDesc readScene(const nlohmann::json& root, const std::string& file) const;
    // A template file: {"object": {...}}.
    FileDesc readTemplate(const nlohmann::json& root, const std::string& file) const;

private:
    friend class FileReader;
    const TypeRegistry& types_;
    const AssetCatalog& catalog_;
};

}  // namespace iron::scenefile
