#include "game/level/Levels.h"

#include <algorithm>
#include <array>

#include "game/state/LevelIndex.h"

namespace ironshift {

namespace {

// Next after Level 9 goes back to Level 1, as it always has, and so does Next after Level 10.
constexpr auto kLevels = std::to_array<LevelRow>({
    {.mission = 1, .place = 1, .number = 1, .cars = 2, .monsterTrucks = 1, .enemyGroup = 1, .timeLimit = 480, .next = 1},
    {.mission = 1, .place = 2, .number = 2, .cars = 3, .monsterTrucks = 2, .enemyGroup = 2, .timeLimit = 460, .next = 2},
    {.mission = 1, .place = 3, .number = 3, .cars = 5, .monsterTrucks = 3, .enemyGroup = 3, .timeLimit = 470, .next = 3},
    {.mission = 1, .place = 4, .number = 4, .cars = 6, .monsterTrucks = 3, .enemyGroup = 4, .timeLimit = 500, .next = 4},
    {.mission = 1, .place = 5, .number = 5, .cars = 7, .monsterTrucks = 4, .enemyGroup = 5, .timeLimit = 510, .next = 5},
    {.mission = 2, .place = 1, .number = 6, .cars = 8, .monsterTrucks = 4, .enemyGroup = 1, .timeLimit = 430, .flyingFormsOpen = true, .next = 6},
    {.mission = 2, .place = 2, .number = 7, .cars = 10, .monsterTrucks = 5, .enemyGroup = 2, .timeLimit = 410, .flyingFormsOpen = true, .next = 7},
    {.mission = 2, .place = 3, .number = 8, .cars = 12, .monsterTrucks = 5, .enemyGroup = 3, .timeLimit = 460, .flyingFormsOpen = true, .next = 8},
    {.mission = 2, .place = 4, .number = 9, .cars = 14, .monsterTrucks = 6, .enemyGroup = 4, .timeLimit = 500, .flyingFormsOpen = true, .next = 0},
    {.mission = 2, .place = 5, .number = 10, .cars = 15, .monsterTrucks = 7, .enemyGroup = 5, .timeLimit = 510, .flyingFormsOpen = true, .next = 0},
});

// The timer's limits for the three indices past the last level. No list or button reaches them;
// a tool that sets such an index still gets the time the game has always given it.
constexpr std::array<int, 3> kSpareTimeLimits{400, 400, 400};

}  // namespace

std::span<const LevelRow> levels() { return kLevels; }

const LevelRow* levelRow(int index) {
    if (index < 0 || index >= static_cast<int>(kLevels.size())) return nullptr;
    return &kLevels[static_cast<std::size_t>(index)];
}

std::optional<int> levelTimeLimit(int index) {
    if (const LevelRow* row = levelRow(index)) return row->timeLimit;
    const int spare = index - static_cast<int>(kLevels.size());
    if (spare < 0 || spare >= static_cast<int>(kSpareTimeLimits.size())) return std::nullopt;
    return kSpareTimeLimits[static_cast<std::size_t>(spare)];
}

int nextLevelAfter(int index) {
    if (const LevelRow* row = levelRow(index)) return row->next;
    const int next = plusOne(index);
    return next >= static_cast<int>(kLevels.size()) ? 0 : next;
}

bool flyingFormsLocked(int index) {
    const LevelRow* row = levelRow(index);
    return row != nullptr && !row->flyingFormsOpen;
}

int levelsInMission(int mission) {
    // std::count_if rather than std::ranges::count: the browser build's standard library has no ranges algorithms.
    return static_cast<int>(std::count_if(kLevels.begin(), kLevels.end(), [mission](const LevelRow& row) { return row.mission == mission; }));
}

std::optional<int> firstLevelOf(int mission) { return levelAt(mission, 1); }

std::optional<int> levelAt(int mission, int place) {
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        if (kLevels[i].mission == mission && kLevels[i].place == place) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace ironshift
