#pragma once
// The ten levels, one row each: which mission a level belongs to, its number on screen, its
// targets, the enemy group it wakes, its time limit, whether the flying forms are open in it and
// what Next plays after it. The player controller, the timer, the level-end dialogs, the mission
// lists and the saved progress read their level facts here and nowhere else.
// Adding a level: docs/architecture.md, "How to add a level".

#include <optional>
#include <span>

namespace ironshift {

struct LevelRow {
    // The mission whose list holds it (1 or 2), and its place in that list (1 to 5).
    int mission = 1;
    int place = 1;
    // "Level N" on screen.
    int number = 1;
    // Traffic cars and monster trucks to destroy.
    int cars = 0;
    int monsterTrucks = 0;
    // The enemy group it wakes: 1 to 5 for Enemy1 ... Enemy5.
    int enemyGroup = 1;
    // Seconds the timer gives it.
    int timeLimit = 0;
    // The helicopter and the plane may be chosen (the forms whose row says earnedLater).
    bool flyingFormsOpen = false;
    // The level index Next plays after it.
    int next = 0;
};

// The table, by level index.
std::span<const LevelRow> levels();
// The row of a level index; none outside the table.
const LevelRow* levelRow(int index);

// The timer's seconds for a level index. Three spare limits follow the last level's (the timer
// has always carried them); none for any index past those or below 0.
std::optional<int> levelTimeLimit(int index);
// The level index Next plays after `index`. Outside the table: one more, and 0 past the end.
int nextLevelAfter(int index);
// Whether the helicopter and plane are locked in `index`; an index outside the table locks nothing.
bool flyingFormsLocked(int index);

// Levels in a mission, and the level index of its first one (none for a mission with no levels).
int levelsInMission(int mission);
std::optional<int> firstLevelOf(int mission);
// The level index of a place in a mission's list; none for a place the mission lacks.
std::optional<int> levelAt(int mission, int place);

}  // namespace ironshift
