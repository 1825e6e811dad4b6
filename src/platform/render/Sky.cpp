#include "platform/render/Sky.h"

#include <utility>

#include "platform/core/World.h"

namespace iron {

namespace {

struct Environment {
    std::string_view material;
    SkyLook look;
};

// The game's four modes: day, dusk, night and overcast.
const Environment kEnvironments[] = {
    {"sky_mode1", SkyLook{}},
    {"sky_mode2",
     SkyLook{{0.30f, 0.28f, 0.52f}, {0.96f, 0.62f, 0.38f}, {0.30f, 0.24f, 0.22f}, 0.0030f, {-0.80f, -0.25f, 0.55f},
             {1.0f, 0.70f, 0.45f}, {0.34f, 0.28f, 0.32f}}},
    {"sky_mode3",
     SkyLook{{0.02f, 0.03f, 0.09f}, {0.10f, 0.14f, 0.26f}, {0.05f, 0.06f, 0.08f}, 0.0040f, {0.30f, -0.85f, 0.40f},
             {0.45f, 0.52f, 0.75f}, {0.12f, 0.14f, 0.22f}}},
    {"sky_mode4",
     SkyLook{{0.52f, 0.56f, 0.60f}, {0.74f, 0.76f, 0.78f}, {0.40f, 0.41f, 0.42f}, 0.0080f, {-0.20f, -0.95f, 0.20f},
             {0.80f, 0.80f, 0.82f}, {0.45f, 0.46f, 0.48f}}},
};

}  // namespace

SkyLook Sky::lookOf(std::string_view material) {
    for (const Environment& e : kEnvironments) {
        if (e.material == material) return e.look;
    }
    return SkyLook{};
}

Sky& Sky::of(World& world) {
    if (auto* sky = dynamic_cast<Sky*>(&world.sceneSky())) return *sky;
    auto sky = std::make_shared<Sky>();
    Sky& made = *sky;
    world.installSky(std::move(sky));
    return made;
}

void Sky::setMaterial(Material material) {
    look_ = lookOf(material.name);
    material_ = std::move(material);
}

}  // namespace iron
