/*
 * Plays the button's click, if its object has an AudioSource, and then loads the settings scene.
 * Separately, it enters the components of the settings folder in the type registry.
 */
#include "game/settings/OpenSettings.h"

#include "game/settings/TouchHelp.h"
#include "game/settings/Captions.h"
#include "game/settings/ControlsHelp.h"
#include "game/settings/ControlsLayout.h"
#include "game/menus/SceneOrder.h"
#include "game/settings/SettingsScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace ironshift {

void OpenSettings::Open() {
    // The click rings out over the scene change, as the menus' own buttons' do.
    if (iron::Ref<iron::AudioSource> a = getComponent<iron::AudioSource>()) a->playOneShot(buttonSound);
    world().loadScene(std::string(SceneOrder::kSettingsScene));
}

void OpenSettings::describe(iron::TypeBuilder<OpenSettings>& t) {
    t.name("OpenSettings").field("buttonSound", &OpenSettings::buttonSound).method("Open", &OpenSettings::Open);
}

// Takes in the level's and the pause dialog's components, such as Captions and ControlsHelp, as
// well as the screen itself.
void registerSettingsTypes(iron::TypeRegistry& registry) {
    registry.add<SettingsScreen>();
    registry.add<OpenSettings>();
    registry.add<ControlsLayout>();
    registry.add<Captions>();
    registry.add<ControlsHelp>();
    registry.add<TouchHelp>();
}

}  // namespace ironshift
