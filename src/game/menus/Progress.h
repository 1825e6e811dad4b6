#pragma once
// Saved progress: the settings keys the game keeps between runs, the normalisation each list
// screen applies when it loads, and the unlock rule the success dialog applies. Every screen and
// dialog goes through here, so the rules live in one place.
//
// All values are 32-bit ints read with 0 for an absent key. Progress only grows: nothing here
// lowers a counter except the screens' normalisation (3 -> 2 for "LevelOpen", 6 -> 5 for the
// mission counters), which exists because a win may store one more than a screen can show.

#include <string_view>

namespace iron {
class SettingsStore;
}

namespace ironshift {

class Progress {
public:
    Progress() = delete;

    // Unlocked entries (missions) on the level selection screen, counted from the first.
    static constexpr std::string_view kLevelOpen = "LevelOpen";
    // Unlocked level buttons of mission one's list (levels 0 to 4), counted from the first.
    static constexpr std::string_view kTank1 = "Tank1";
    // Unlocked level buttons of mission two's list (levels 5 to 9).
    static constexpr std::string_view kTank2 = "Tank2";
    // The chosen mode (environment): 0 to 3 select one; other values select none.
    static constexpr std::string_view kLevelNum = "LevelNum";
    // The analytics consent value; nothing in the game writes it.
    static constexpr std::string_view kConsentValue = "ConsentValue";

    // The unlock counter of mission 1 or 2 ("Tank1", "Tank2"); empty for any other mission.
    static std::string_view missionCounter(int mission);

    // Level selection: raises "LevelOpen" to 1 and lowers anything above 1 to 2; returns the
    // value read after those writes (1 or 2).
    static int normaliseLevelOpen(iron::SettingsStore& store);
    // A mission's list: raises "Tank1" or "Tank2" to 1 and lowers its level count (5) or more to
    // that count; returns the value read after those writes (1 to 5).
    static int normaliseMissionCounter(iron::SettingsStore& store, std::string_view key);

    // The unlock rule for a won level `k` (its row in game/level/Levels.h): winning the highest
    // unlocked level of a mission opens its next level; winning a mission's last level (index 4)
    // opens mission two, winning mission two's last (index 9) stores the last step.
    // Each step reads its key at the moment it is applied.
    static void unlockOnSuccess(iron::SettingsStore& store, int k);

    // The stored mode ("LevelNum", 0 when absent).
    static int mode(iron::SettingsStore& store);
    // Stores the mode a mode button passes.
    static void setMode(iron::SettingsStore& store, int mode);
};

}  // namespace ironshift
