#pragma once
// The level selection: the list of missions, of which only the unlocked ones can be pressed.
// Pressing one shows the loading panel and loads that mission's level list by scene name.

#include <string>
#include <vector>

#include "platform/core/ComponentKit.h"

namespace ironshift {

class LevelSelection_KR38 : public iron::Component {
public:
    iron::AudioClip buttonSound;
    iron::ObjectRef loading;                     // the loading panel, inactive in the scene
    iron::ObjectRef bg;                          // the list's background
    iron::ObjectRef scroll;                      // the scrolling list
    iron::ObjectRef btns;                        // the screen's other buttons
    std::vector<iron::ObjectRef> levelsContent;  // the mission entries; first child = lock overlay

    // The name of the mission list chosen last.
    static std::string levelLoaded;

    // Normalises "LevelOpen" to 1 or 2 and keeps it as the number of open entries.
    void onLoad();
    // The unlock display; the back key (Escape, a phone's back key) does what Back does.
    void onFrame();

    // A mission entry: event, click, the loading panel, then its list scene by name.
    void ChangeScene(std::string sceneName);
    // The loading panel replaces the list.
    void OnLoading();
    // Back to the previous scene in the build order (the mode selection).
    void OnBtnBack();

    static void resetStatics();
    static void registerStatics(iron::TypeRegistry& registry);
    static void describe(iron::TypeBuilder<LevelSelection_KR38>& t);

private:
    void click();

    int levelOpen = 0;  // unlocked entries, counted from the first
};

}  // namespace ironshift
