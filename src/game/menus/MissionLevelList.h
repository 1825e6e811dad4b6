#pragma once
// What mission one's and mission two's level lists share: the unlock counter normalised when the
// list starts, the unlock display, and the level buttons. A level button sets the level index,
// shows the loading panel (whose bar fills at 13 points a second) and loads the level scene
// 10 seconds of game time later. A second press is not blocked: the first scheduled load takes
// the index that was set last.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ComponentKit.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ironshift {

class MissionLevelList : public iron::Component {
public:
    iron::Ref<iron::Slider> loadingSlider;  // the loading bar (its range is the scene's)
    iron::Ref<iron::Text> loadingText;      // the percentage beside the bar (rich text)
    iron::ObjectRef loading;                // the loading panel, inactive in the scene
    iron::AudioClip buttonSound;
    std::vector<iron::ObjectRef> levelsContent;  // the level buttons; first child = lock overlay

    // Seconds of game time between a level press and the load of the level scene.
    static constexpr float kLoadDelay = 10.0f;
    // The bar's speed: value per second of game time.
    static constexpr float kBarPerSecond = 0.1f * 1.3f;

    // Normalises the list's counter to 1 to 5 and keeps it as the number of open buttons.
    void onStart();
    // The loading bar while loading, then the unlock display. The back key (Escape, a phone's
    // back key) does what Back does, until a level is loading.
    void onFrame();

    void OnBtnLevel1() { pressLevel(0); }
    void OnBtnLevel2() { pressLevel(1); }
    void OnBtnLevel3() { pressLevel(2); }
    void OnBtnLevel4() { pressLevel(3); }
    void OnBtnLevel5() { pressLevel(4); }
    // The sixth button, never unlocked by the list, starts the first level of mission two.
    void OnBtnLevel6() { pressLevel(5); }
    // Loads the level scene.
    void OnLoading();
    // Back to the level selection (from either list).
    void OnBtnBack();

    // "<size=35>N%</size>" for a bar value (N = value x 100, rounded to a whole number).
    static std::string percentText(float value);

    template <class T>
    static void describeList(iron::TypeBuilder<T>& t);

protected:
    // `mission` is the list's mission (its levels and unlock counter), `logPrefix` its start line.
    MissionLevelList(int mission, std::string_view logPrefix) : mission_(mission), logPrefix_(logPrefix) {}

private:
    void pressLevel(int button);
    // The level index a button plays: its place in the mission; the sixth is mission two's first.
    std::optional<int> levelOf(int button) const;

    int mission_;
    std::string_view logPrefix_;
    bool loadCheck = false;  // the loading bar is running
    int levelOpen = 0;       // unlocked buttons, counted from the first
};

template <class T>
void MissionLevelList::describeList(iron::TypeBuilder<T>& t) {
    using C = MissionLevelList;
    t.field("loadingSlider", &C::loadingSlider)
        .field("loadingText", &C::loadingText)
        .field("loading", &C::loading)
        .field("buttonSound", &C::buttonSound)
        .field("levelsContent", &C::levelsContent)
        .state("loadCheck", &C::loadCheck)
        .state("levelOpen", &C::levelOpen)
        .method("OnBtnLevel1", &C::OnBtnLevel1)
        .method("OnBtnLevel2", &C::OnBtnLevel2)
        .method("OnBtnLevel3", &C::OnBtnLevel3)
        .method("OnBtnLevel4", &C::OnBtnLevel4)
        .method("OnBtnLevel5", &C::OnBtnLevel5)
        .method("OnBtnLevel6", &C::OnBtnLevel6)
        .method("OnLoading", &C::OnLoading)
        .method("OnBtnBack", &C::OnBtnBack);
}

}  // namespace ironshift
