/*
 * Reads the stored mode once at start, tints the image on its own object if it is snow, and tells
 * the shared label style either way.
 */
#include "game/world/SnowContrast.h"

#include "game/menus/Progress.h"
#include "platform/core/World.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/LabelContrast.h"

namespace ironshift {

void SnowContrast::onStart() {
    iron::SettingsStore* store = world().services().find<iron::SettingsStore>();
    const bool snow = store != nullptr && Progress::mode(*store) == kSnowMode;
    if (const iron::Ref<iron::Image> map = getComponent<iron::Image>(); map && snow) map->color = snowTint;
    if (iron::LabelStyle* labels = world().services().find<iron::LabelStyle>()) labels->brightScene = snow;
}

void SnowContrast::onDestroy() {
    // The label style is a service of the world, not of this object, so the flag would otherwise
    // outlast it.
    if (iron::LabelStyle* labels = world().services().find<iron::LabelStyle>()) labels->brightScene = false;
}

void SnowContrast::describe(iron::TypeBuilder<SnowContrast>& t) { t.name("SnowContrast").field("snowTint", &SnowContrast::snowTint); }

}  // namespace ironshift
