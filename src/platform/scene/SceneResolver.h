#pragma once
// Internal to the scene loader, the second pass: every object path must name an object of the
// same file, every component reference a component that object has, and every template a
// template file that is itself sound. Templates are read and checked once per load, however
// many values name them (and even when they name each other).

#include <filesystem>

#include "platform/scene/SceneReader.h"
#include "platform/scene/SceneDescription.h"

namespace iron::scenefile {

class SceneResolver {
public:
    SceneResolver(const SceneReader& reader, std::filesystem::path assetDir) : reader_(reader), assetDir_(std::move(assetDir)) {}

    // Resolves every reference of `scene` and of the templates it reaches; fails on the first
    // that leads nowhere.
    ScenePlan resolve(FileDesc scene) const;

private:
    void resolveFile(ScenePlan& plan, FileDesc& file) const;
    void resolveValue(ScenePlan& plan, FileDesc& file, ValueDesc& value) const;
    int useTemplate(ScenePlan& plan, const std::string& name, const FileDesc& user, const std::string& pointer) const;

    const SceneReader& reader_;
    std::filesystem::path assetDir_;
};

}  // namespace iron::scenefile
