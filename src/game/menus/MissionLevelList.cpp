#include "game/menus/MissionLevelList.h"
#include "game/menus/MissionOneSelection_KR38.h"
#include "game/menus/MissionTwoSelection_KR38.h"

#include <cmath>

#include "game/menus/Progress.h"
#include "game/menus/SceneOrder.h"
#include "game/menus/UnlockDisplay.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GlobalScripts.h"
#include "game/state/LevelIndex.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/storage/SettingsStore.h"

namespace ironshift {

void MissionLevelList::onStart() {
    iron::SettingsStore& store = world().services().get<iron::SettingsStore>();
    log(std::string(logPrefix_) + decimal(store.getInt(counterKey_)));
    levelOpen = Progress::normaliseMissionCounter(store, counterKey_);
}

std::string MissionLevelList::percentText(float value) {
    const long percent = std::lround(static_cast<double>(value) * 100.0);
    return "<size=35>" + std::to_string(percent) + "%</size>";
}

void MissionLevelList::onFrame() {
    if (loadCheck) {
        loadingSlider->setValue(loadingSlider->value + time().deltaTime * kBarPerSecond);
        loadingText->text = percentText(loadingSlider->value);
    }
    showUnlocked(levelsContent, levelOpen);
    if (!loadCheck && world().input().backPressed()) OnBtnBack();
}

void MissionLevelList::pressLevel(int button) {
    getComponent<iron::AudioSource>()->playOneShot(buttonSound);
    loading->setActive(true);
    GlobalScripts::CurrLevelIndex = levels_[static_cast<std::size_t>(button)];
    CustomAnalytics::logLevelStarted(world(), "Level", decimal(GlobalScripts::CurrLevelIndex));
    loadCheck = true;
    invoke("OnLoading", kLoadDelay);
}

void MissionLevelList::OnLoading() { world().loadScene(SceneOrder::kLevelScene); }

void MissionLevelList::OnBtnBack() {
    CustomAnalytics::logLevelStarted(world(), "Mission_Selection_Back", "");
    getComponent<iron::AudioSource>()->playOneShot(buttonSound);
    // Both lists hang off the level selection; one step back in the build order would take
    // mission two's list to mission one's.
    world().loadScene(SceneOrder::kLevelSelectionScene);
}

void MissionOneSelection_KR38::describe(iron::TypeBuilder<MissionOneSelection_KR38>& t) {
    t.name("MissionOneSelection_KR38");
    describeList(t);
}

void MissionTwoSelection_KR38::describe(iron::TypeBuilder<MissionTwoSelection_KR38>& t) {
    t.name("MissionTwoSelection_KR38");
    describeList(t);
}

}  // namespace ironshift
