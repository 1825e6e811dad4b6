#pragma once
// What a component's header needs, without the whole world: the Component base, weak handles to
// objects and components, the objects themselves (their transforms), asset references, and the
// type builder its describe() takes. A component's .cpp includes World.h for the rest.

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
