/*
 * Runs the mission list screen: the stored unlock count is normalised once on load and kept, and
 * each frame applies it to the entries and checks the back key. Choosing an entry logs the event,
 * clicks, swaps the list for the loading panel and loads the scene by name; going back logs,
 * clicks and loads the preceding build index. The chosen name is kept in a static, so it outlives
 * this component.
 */
#include "game/menus/LevelSelection_KR38.h"

#include "game/menus/Progress.h"
#include "game/menus/UnlockDisplay.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/LevelIndex.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/storage/SettingsStore.h"

namespace ironshift {

std::string LevelSelection_KR38::levelLoaded;

void LevelSelection_KR38::onLoad() {
    iron::SettingsStore& store = world().services().get<iron::SettingsStore>();
    // Logs the raw stored count before it is normalised, so comparing the two log lines shows
    // whether the value was corrected.
    log("Levlssss" + decimal(store.getInt(Progress::kLevelOpen)));
    levelOpen = Progress::normaliseLevelOpen(store);
    log(decimal(levelOpen));
}

void LevelSelection_KR38::onFrame() {
    showUnlocked(levelsContent, levelOpen);
    if (world().input().backPressed()) OnBtnBack();
}

void LevelSelection_KR38::click() { getComponent<iron::AudioSource>()->playOneShot(buttonSound); }

void LevelSelection_KR38::ChangeScene(std::string sceneName) {
    CustomAnalytics::logLevelStarted(world(), "Level_Selection", " " + sceneName);
    click();
    OnLoading();
    levelLoaded = sceneName;
    world().loadScene(sceneName);
}

void LevelSelection_KR38::OnLoading() {
    loading->setActive(true);
    bg->setActive(false);
    scroll->setActive(false);
    btns->setActive(false);
}

void LevelSelection_KR38::OnBtnBack() {
    CustomAnalytics::logLevelStarted(world(), "Selection_Back", "");
    click();
    // Relies on the build order: from index 3 this loads index 2, so moving either scene changes
    // where Back leads.
    world().loadScene(world().activeSceneIndex() - 1);
}

void LevelSelection_KR38::resetStatics() { levelLoaded.clear(); }

void LevelSelection_KR38::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic<LevelSelection_KR38>("levelLoaded", &levelLoaded);
    registry.addStaticReset(&LevelSelection_KR38::resetStatics);
}

void LevelSelection_KR38::describe(iron::TypeBuilder<LevelSelection_KR38>& t) {
    using C = LevelSelection_KR38;
    t.name("LevelSelection_KR38")
        .field("buttonSound", &C::buttonSound)
        .field("loading", &C::loading)
        .field("bg", &C::bg)
        .field("scroll", &C::scroll)
        .field("btns", &C::btns)
        .field("levelsContent", &C::levelsContent)
        .state("levelOpen", &C::levelOpen)
        .method("ChangeScene", &C::ChangeScene)
        .method("OnLoading", &C::OnLoading)
        .method("OnBtnBack", &C::OnBtnBack);
}

}  // namespace ironshift
