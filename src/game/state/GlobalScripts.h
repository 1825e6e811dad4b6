#pragma once
// The level being chosen or played. Never instantiated: the class only holds the shared index.

#include "platform/core/TypeRegistry.h"

namespace ironshift {

class GlobalScripts {
public:
    GlobalScripts() = delete;

    // Zero-based index of the level chosen for play, or being played (shown to the player as + 1).
    // Survives scene loads; only the level buttons and the Next button write it.
    static int CurrLevelIndex;

    // Restores the program-start value.
    static void resetStatics();
    // Makes the index reachable as "GlobalScripts"."CurrLevelIndex".
    static void registerStatics(iron::TypeRegistry& registry);
};

}  // namespace ironshift
