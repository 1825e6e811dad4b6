/*
 * Loads the launch scene by its fixed build index, so the result does not depend on the scene it
 * is pressed in.
 */
#include "game/menus/MiniGameIndex.h"

#include "game/menus/SceneOrder.h"
#include "platform/core/World.h"

namespace ironshift {

void MiniGameIndex::LoadScene() { world().loadScene(SceneOrder::kLaunch); }

void MiniGameIndex::describe(iron::TypeBuilder<MiniGameIndex>& t) {
    t.name("MiniGameIndex").method("LoadScene", &MiniGameIndex::LoadScene);
}

}  // namespace ironshift
