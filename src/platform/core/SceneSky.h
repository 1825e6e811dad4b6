#pragma once
// The scene's sky as the core sees it: which sky material the scene (or the game) asks for. What
// that sky looks like is the renderer's business (render/Sky.h implements this and is installed
// by the world builder); a world without it keeps the material's name only.

#include <utility>

#include "platform/core/Asset.h"

namespace iron {

class SceneSky {
public:
    virtual ~SceneSky() = default;
    virtual const Material& material() const = 0;
    virtual void setMaterial(Material material) = 0;
};

// The stand-in of a world without a renderer side: the name and nothing else.
class NamedSky final : public SceneSky {
public:
    const Material& material() const override { return material_; }
    void setMaterial(Material material) override { material_ = std::move(material); }

private:
    Material material_;
};

}  // namespace iron
