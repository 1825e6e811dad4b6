#pragma once
// The game's house-ad campaigns: the cards the desktop's house ads take turns with (a picture and
// a line telling of the game's other content). The line about mission two reads its numbers from
// the level table, so it stays true when the levels change.

namespace ironshift {

// Hands the house ads the game's campaigns: mission two, then the modes.
void useHouseAdCards();

}  // namespace ironshift
