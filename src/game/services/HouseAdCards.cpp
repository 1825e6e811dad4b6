#include "game/services/HouseAdCards.h"

#include <array>
#include <string>

#include "game/level/Levels.h"
#include "platform/sdk/HouseAds.h"

namespace ironshift {

namespace {

// A count as the card writes it: in words up to ten.
std::string inWords(int n) {
    constexpr std::array<const char*, 11> kWords{"no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
    if (n >= 0 && n < static_cast<int>(kWords.size())) return kWords[static_cast<std::size_t>(n)];
    return std::to_string(n);
}

std::string missionTwoLine() {
    // Mission two opens when mission one's last level is won.
    const std::optional<int> lastOfMissionOne = levelAt(1, levelsInMission(1));
    const LevelRow* opener = lastOfMissionOne ? levelRow(*lastOfMissionOne) : nullptr;
    return "Mission Two: " + inWords(levelsInMission(2)) + " harder levels with the helicopter and the plane. Win Level " +
           std::to_string(opener != nullptr ? opener->number : 0) + " to open it.";
}

}  // namespace

void useHouseAdCards() {
    iron::HouseAds::useCards({
        {"ad_mission_two", missionTwoLine()},
        {"ad_modes", "The city by day, at dusk, at night and in snow: choose a mode after Play."},
    });
}

}  // namespace ironshift
