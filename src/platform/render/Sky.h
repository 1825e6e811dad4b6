#pragma once
// The render side of the scene's sky: it keeps the sky material the scene or the game set on the
// world (World::sky, setSky), so core holds no sky of its own. What a material looks like is the
// scene's: the SkyGradient whose material matches (Lighting.h), else the one that names none.

#include "platform/core/SceneSky.h"

namespace iron {

class World;

class Sky final : public SceneSky {
public:
    // Installs the world's sky (keeping the material already set) when the world has only the
    // name-keeping stand-in; returns the one installed.
    static Sky& install(World& world);

    const Material& material() const override { return material_; }
    void setMaterial(Material material) override { material_ = std::move(material); }

private:
    Material material_;
};

}  // namespace iron
