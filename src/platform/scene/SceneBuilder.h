#pragma once
// Internal to the scene loader, the last step: creates a checked plan in the world. Nothing
// here can fail on account of the file; the caller holds the World::Construction, so load and
// enable handlers run only once every object, component and reference is in place.

#include "platform/core/World.h"
#include "platform/scene/SceneDescription.h"

namespace iron::scenefile {

// Creates the plan's templates (as template objects) and then its scene.
void buildPlan(World& world, const ScenePlan& plan);

}  // namespace iron::scenefile
