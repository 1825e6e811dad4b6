/*
 * Drives the level lists of both missions from one base, set apart by a mission number and a log
 * prefix. Start normalises that mission's unlock counter; each frame advances the loading bar if a
 * load is pending and applies the unlock display. A level press stores the chosen index in a
 * global, raises the loading flag and schedules OnLoading, which loads the one level scene. The
 * two describe methods differ only in the type name.
 */
#include "game/menus/MissionLevelList.h"
#include "game/menus/MissionOneSelection_KR38.h"
#include "game/menus/MissionTwoSelection_KR38.h"

#include <cmath>

#include "game/level/Levels.h"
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
    const std::string_view counter = Progress::missionCounter(mission_);
    log(std::string(logPrefix_) + decimal(store.getInt(counter)));
    levelOpen = Progress::normaliseMissionCounter(store, counter);
}

// Halves round away from zero: 0.125 gives 12.5, shown as 13%.
std::string MissionLevelList::percentText(float value) {
    const long percent = std::lround(static_cast<double>(value) * 100.0);
    return "<size=35>" + std::to_string(percent) + "%</size>";
}

void MissionLevelList::onFrame() {
    if (loadCheck) {
        // From 0, gaining 0.13 a second, the value would reach 1 after about 7.7 seconds, ahead of
        // the 10-second load.
        loadingSlider->setValue(loadingSlider->value + time().deltaTime * kBarPerSecond);
        loadingText->text = percentText(loadingSlider->value);
    }
    showUnlocked(levelsContent, levelOpen);
    if (!loadCheck && world().input().backPressed()) OnBtnBack();
}

std::optional<int> MissionLevelList::levelOf(int button) const {
    constexpr int kSixthButton = 5;
    // Does not depend on mission_, unlike the other buttons. Those count from 0 while places count
    // from 1, so button 2 asks levelAt for place 3.
    if (button == kSixthButton) return firstLevelOf(2);
    return levelAt(mission_, button + 1);
}

void MissionLevelList::pressLevel(int button) {
    const std::optional<int> level = levelOf(button);
    if (!level) return;  // a button past the mission's levels plays nothing
    getComponent<iron::AudioSource>()->playOneShot(buttonSound);
    loading->setActive(true);
    // Set before the analytics call, which reads it back, and before the scheduled load, whose
    // scene is the same for each level.
    GlobalScripts::CurrLevelIndex = *level;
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
