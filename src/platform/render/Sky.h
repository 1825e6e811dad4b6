#pragma once
// The sky and environment the renderer draws behind and around everything: a vertical gradient,
// the fog that fades far things into the horizon, and the one directional light. Each sky
// material of the game names one environment; a name the table does not know gets the default
// look, so a scene never renders without a sky.

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/SceneSky.h"

namespace iron {

class World;

// What one environment looks like (colours are linear RGB in [0, 1]).
struct SkyLook {
    glm::vec3 zenith{0.22f, 0.42f, 0.78f};   // the top of the sky
    glm::vec3 horizon{0.70f, 0.80f, 0.92f};  // the sky at the horizon, and the fog's colour
    glm::vec3 ground{0.36f, 0.38f, 0.40f};   // below the horizon (seen from the air)
    float fogDensity = 0.0025f;              // exponential fog per metre; 0 for none
    glm::vec3 sunDirection{-0.35f, -0.80f, 0.48f};  // the way the light travels (normalised on use)
    glm::vec3 sunColour{1.0f, 0.96f, 0.88f};
    glm::vec3 ambient{0.32f, 0.35f, 0.40f};  // light from everywhere, so shadows are not black

    friend bool operator==(const SkyLook&, const SkyLook&) = default;
};

class Sky final : public SceneSky {
public:
    // The look of a sky material by name (the default look for an unknown or empty name).
    static SkyLook lookOf(std::string_view material);
    // The world's sky, installing one (which keeps the material already set) when the world has
    // only the name-keeping stand-in.
    static Sky& of(World& world);

    const Material& material() const override { return material_; }
    void setMaterial(Material material) override;
    // The look the renderer draws this frame.
    const SkyLook& look() const { return look_; }

private:
    Material material_;
    SkyLook look_;
};

}  // namespace iron
