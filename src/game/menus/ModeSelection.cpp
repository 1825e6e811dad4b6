/*
 * Moves the player one scene along the build order, forward on a mode choice and back on the
 * button or back key. The choice travels to later scenes through the settings store, so it is
 * written before the load is requested.
 */
#include "game/menus/ModeSelection.h"

#include "game/menus/Progress.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/LevelIndex.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GccStringQuirk.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/storage/SettingsStore.h"

namespace ironshift {

void ModeSelection::onLoad() {
    log("Levlssss" + decimal(world().services().get<iron::SettingsStore>().getInt(Progress::kLevelOpen)));
}

void ModeSelection::Mode_Selection(int num) {
    IRON_GCC_STRING_QUIRK_BEGIN
    CustomAnalytics::logLevelStarted(world(), "ModeSelection", " " + decimal(num));
    IRON_GCC_STRING_QUIRK_END
    Progress::setMode(world().services().get<iron::SettingsStore>(), num);
    getComponent<iron::AudioSource>()->playOneShot(buttonSound);
    // The target is relative: from build index 2 this loads 3, the level selection, so reordering
    // the first scenes changes where the button leads.
    world().loadScene(world().activeSceneIndex() + 1);
}

void ModeSelection::onFrame() {
    if (world().input().backPressed()) OnBtnBack();
}

void ModeSelection::OnBtnBack() {
    CustomAnalytics::logLevelStarted(world(), "Selection_Back", "");
    getComponent<iron::AudioSource>()->playOneShot(buttonSound);
    // From index 2 this loads 1, the main menu.
    world().loadScene(world().activeSceneIndex() - 1);
}

void ModeSelection::describe(iron::TypeBuilder<ModeSelection>& t) {
    using C = ModeSelection;
    t.name("ModeSelection")
        .field("buttonSound", &C::buttonSound)
        .method("Mode_Selection", &C::Mode_Selection)
        .method("OnBtnBack", &C::OnBtnBack);
}

}  // namespace ironshift
