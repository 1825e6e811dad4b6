#pragma once
// The scenes of the game's flow and their build order. Relative moves (Play, the back buttons)
// use the index of the loaded scene, so the first four positions matter; the level lists and the
// level scene are loaded by name.

#include <array>
#include <string_view>

namespace ironshift {

class SceneOrder {
public:
    SceneOrder() = delete;

    // Build indices of the fixed part of the order.
    static constexpr int kLaunch = 0;
    static constexpr int kMainMenu = 1;
    static constexpr int kModeSelection = 2;
    static constexpr int kLevelSelection = 3;

    // Scene names.
    static constexpr std::string_view kLaunchScene = "Launch";
    static constexpr std::string_view kMainMenuScene = "MainMenu3";
    static constexpr std::string_view kModeSelectionScene = "ModeSelection";
    static constexpr std::string_view kLevelSelectionScene = "LevelSelection";
    static constexpr std::string_view kMissionOneScene = "MissionOneLevels";
    static constexpr std::string_view kMissionTwoScene = "MissionTwoLevels";
    // Every level of both missions is played in this one scene.
    static constexpr std::string_view kLevelScene = "The City 1";
    // The player's settings, reached from the main menu; after every scene of the game's flow.
    static constexpr std::string_view kSettingsScene = "Settings";

    // The build order (assets/scenes/build.json lists the same names in the same order).
    static constexpr std::array<std::string_view, 8> kBuildOrder{kLaunchScene,     kMainMenuScene,    kModeSelectionScene,
                                                                 kLevelSelectionScene, kMissionOneScene, kMissionTwoScene,
                                                                 kLevelScene,      kSettingsScene};
};

}  // namespace ironshift
