#pragma once
// Short-lived effects drawn as camera-facing billboards: an explosion's flash and smoke puffs, a
// muzzle flash, the transformation hologram's beam. Each effect plays from when it is enabled (or
// from `play()`), on game time, and says which billboards it shows at its current age; the
// renderer draws them after the scene, additive ones adding light, the others blended over it.

#include "platform/render/Effect.h"
#include "platform/render/ExplosionEffect.h"
#include "platform/render/HologramBeam.h"
#include "platform/render/MuzzleFlash.h"
