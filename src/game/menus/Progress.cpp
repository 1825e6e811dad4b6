/*
 * Works directly on the settings store and keeps no copy of the counters. A win raises them in
 * unlockOnSuccess, sometimes past what a list can show, and the list's normalisation later brings
 * them back into range.
 */
#include "game/menus/Progress.h"

#include "platform/storage/SettingsStore.h"

namespace ironshift {

int Progress::normaliseLevelOpen(iron::SettingsStore& store) {
    if (store.getInt(kLevelOpen) < 1) store.setInt(kLevelOpen, 1);
    if (store.getInt(kLevelOpen) > 1) store.setInt(kLevelOpen, 2);
    return store.getInt(kLevelOpen);
}

int Progress::normaliseMissionCounter(iron::SettingsStore& store, std::string_view key) {
    if (store.getInt(key) <= 0) store.setInt(key, 1);
    if (store.getInt(key) >= kLevelsPerMission) store.setInt(key, kLevelsPerMission);
    return store.getInt(key);
}

void Progress::unlockOnSuccess(iron::SettingsStore& store, int k) {
    // Only a win on the newest open level counts: index 2 with 3 stored writes 4, while replaying
    // it with 4 stored changes nothing.
    if (k >= 0 && k <= 3 && store.getInt(kTank1) == k + 1) store.setInt(kTank1, k + 2);
    if (k == 4) {
        // 6, not 5: the list lowers it back to 5 when it next starts.
        if (store.getInt(kTank1) >= 4) store.setInt(kTank1, 6);
        // The condition keeps a 3 stored by winning index 9 from dropping to 2.
        if (store.getInt(kLevelOpen) <= 2) store.setInt(kLevelOpen, 2);
    }
    // The same step for mission two, shifted by five: index 6 with 2 stored writes 3.
    if (k >= 5 && k <= 8 && store.getInt(kTank2) == k - 4) store.setInt(kTank2, k - 3);
    if (k == 9) {
        if (store.getInt(kTank2) >= 4) store.setInt(kTank2, 6);
        if (store.getInt(kLevelOpen) <= 3) store.setInt(kLevelOpen, 3);
    }
}

int Progress::mode(iron::SettingsStore& store) { return store.getInt(kLevelNum); }

void Progress::setMode(iron::SettingsStore& store, int mode) { store.setInt(kLevelNum, mode); }

}  // namespace ironshift
