/*
 * Decides once, at start, whether its object stays active, from the mode kept in the settings
 * store; without a store it is switched off.
 */
#include "game/world/NightLights.h"

#include "game/menus/Progress.h"
#include "platform/core/World.h"
#include "platform/storage/SettingsStore.h"

namespace ironshift {

void NightLights::onStart() {
    iron::SettingsStore* store = world().services().find<iron::SettingsStore>();
    if (store == nullptr || Progress::mode(*store) != kNightMode) object().setActive(false);
}

void NightLights::describe(iron::TypeBuilder<NightLights>& t) { t.name("NightLights"); }

}  // namespace ironshift
