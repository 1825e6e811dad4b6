/*
 * Keeps the unlock counters and the chosen mode as ints in the settings store and holds no state
 * itself. A win raises the counters, and the list screens then bring them into range.
 */
#include "game/menus/Progress.h"

#include "game/level/Levels.h"
#include "platform/storage/SettingsStore.h"

namespace ironshift {

int Progress::normaliseLevelOpen(iron::SettingsStore& store) {
    if (store.getInt(kLevelOpen) < 1) store.setInt(kLevelOpen, 1);
    if (store.getInt(kLevelOpen) > 1) store.setInt(kLevelOpen, 2);
    return store.getInt(kLevelOpen);
}

std::string_view Progress::missionCounter(int mission) {
    if (mission == 1) return kTank1;
    if (mission == 2) return kTank2;
    return {};
}

int Progress::normaliseMissionCounter(iron::SettingsStore& store, std::string_view key) {
    if (store.getInt(key) <= 0) store.setInt(key, 1);
    // Walks the mission numbers from 1 until the name comes back empty, so they must run without a
    // gap. A key that matches no mission gets only the lower bound.
    for (int mission = 1; !missionCounter(mission).empty(); ++mission) {
        if (missionCounter(mission) != key) continue;
        const int levels = levelsInMission(mission);
        if (store.getInt(key) >= levels) store.setInt(key, levels);
    }
    return store.getInt(key);
}

void Progress::unlockOnSuccess(iron::SettingsStore& store, int k) {
    const LevelRow* row = levelRow(k);
    if (row == nullptr) return;
    const std::string_view counter = missionCounter(row->mission);
    if (counter.empty()) return;
    const int last = levelsInMission(row->mission);
    // With 3 stored, winning place 3 stores 4, while replaying place 2 changes nothing.
    if (row->place < last && store.getInt(counter) == row->place) store.setInt(counter, row->place + 1);
    // In a list of five, a counter of 4 or more becomes 6. "LevelOpen" rises to 2 after mission
    // one, but a stored 3 stays.
    if (row->place == last) {
        // One past the list's length: the list lowers it back when it next starts.
        if (store.getInt(counter) >= last - 1) store.setInt(counter, last + 1);
        // The level selection's entries: the next mission opens.
        if (store.getInt(kLevelOpen) <= row->mission + 1) store.setInt(kLevelOpen, row->mission + 1);
    }
}

int Progress::mode(iron::SettingsStore& store) { return store.getInt(kLevelNum); }

void Progress::setMode(iron::SettingsStore& store, int mode) { store.setInt(kLevelNum, mode); }

}  // namespace ironshift
