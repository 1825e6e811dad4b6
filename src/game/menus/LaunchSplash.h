#pragma once
// The launch scene's splash: it shows its big banner, waits a few seconds of game time and then
// opens the main menu, build index 1. The consent and privacy screens and the notification set-up
// that a full launch scene would carry are not built.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class LaunchSplash : public iron::Component {
public:
    float wait = 3.0f;       // seconds before the main menu opens
    iron::ObjectRef banner;  // an inactive object carrying the big banner's ad component

    // Shows the banner and schedules the main menu.
    void onStart();
    // Shows the banner object (the facade keeps a banner asked for before it starts).
    void ShowBanner();
    // Opens the main menu.
    void OpenMainMenu();

    static void describe(iron::TypeBuilder<LaunchSplash>& t);
};

}  // namespace ironshift
