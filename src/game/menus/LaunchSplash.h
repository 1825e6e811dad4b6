#pragma once
// The launch scene's splash: it waits a few seconds of game time (the scene shows a big banner
// meanwhile) and then opens the main menu, build index 1. The consent and privacy screens and the
// notification set-up that a full launch scene would carry are not built.

#include "platform/core/World.h"

namespace ironshift {

class LaunchSplash : public iron::Component {
public:
    float wait = 3.0f;  // seconds before the main menu opens

    void onStart();
    // Opens the main menu.
    void OpenMainMenu();

    static void describe(iron::TypeBuilder<LaunchSplash>& t);
};

}  // namespace ironshift
