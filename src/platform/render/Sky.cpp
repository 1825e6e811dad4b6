/*
 * Gives a world a Sky unless its scene sky already is one, which is then returned untouched.
 */
#include "platform/render/Sky.h"

#include <memory>

#include "platform/core/World.h"

namespace iron {

Sky& Sky::install(World& world) {
    if (auto* sky = dynamic_cast<Sky*>(&world.sceneSky())) return *sky;
    auto sky = std::make_shared<Sky>();
    // Taken before the move below empties the pointer.
    Sky& made = *sky;
    world.installSky(std::move(sky));
    return made;
}

}  // namespace iron
