#pragma once
// The mode (environment) selection: a mode button stores its number under "LevelNum" and goes on
// to the level selection; the level scene builds that environment when it starts. No mode is
// locked.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class ModeSelection : public iron::Component {
public:
    iron::AudioClip buttonSound;

    // A diagnostic line with the stored "LevelOpen".
    void onLoad();
    // The back key (Escape, a phone's back key) does what the Back button does.
    void onFrame();

    // A mode button: event, store the mode, click, on to the next scene in the build order.
    void Mode_Selection(int num);
    // Back to the previous scene in the build order (the main menu).
    void OnBtnBack();

    static void describe(iron::TypeBuilder<ModeSelection>& t);
};

}  // namespace ironshift
