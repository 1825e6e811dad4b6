/*
 * Hands the registry each concrete render component type in one pass; the shared bases Drawable
 * and Effect are not added.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Animator.h"
#include "platform/render/BackdropView.h"
#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SmokeTrail.h"
#include "platform/render/SnowFall.h"
#include "platform/render/SunDisc.h"

namespace iron {

void registerRenderTypes(TypeRegistry& registry) {
    registry.add<Camera>();
    registry.add<Animator>();
    registry.add<MeshRenderer>();
    registry.add<BoxSetRenderer>();
    registry.add<DirectionalLight>();
    registry.add<Fog>();
    registry.add<SkyGradient>();
    // Registering does not get a type drawn: one derived straight from Drawable, like this, also
    // needs its branch in RenderList::listFor, or add() ignores it.
    registry.add<MinimapView>();
    registry.add<ExplosionEffect>();
    registry.add<MuzzleFlash>();
    registry.add<HologramBeam>();
    // SnowFall and SmokeTrail derive from Effect, so listFor's Effect branch already takes them.
    registry.add<SnowFall>();
    registry.add<SmokeTrail>();
    registry.add<SunDisc>();
    registry.add<BackdropView>();
}

}  // namespace iron
