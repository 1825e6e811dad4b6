/*
 * Hands one registry to the engine layer's six areas in turn, from UI to packages. Each area's own
 * function adds its types, so a new area needs a call here.
 */
#include "platform/PlatformTypes.h"

#include "platform/audio/AudioTypes.h"
#include "platform/input/InputTypes.h"
#include "platform/packages/PackageTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace iron {

void registerPlatformTypes(TypeRegistry& registry) {
    registerUiTypes(registry);
    registerAudioTypes(registry);
    registerInputTypes(registry);
    registerRenderTypes(registry);
    registerPhysicsTypes(registry);
    registerPackageTypes(registry);
}

}  // namespace iron
