#pragma once
// The main menu's ads: the banner, and from the second time in a run an interstitial before it.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class BackToMainMenuAd : public iron::Component {
public:
    // A BackToMainMenuAd has been enabled before in this run.
    static bool isBack;

    void onEnable();

    static void resetStatics();
    static void registerStatics(iron::TypeRegistry& registry);
    static void describe(iron::TypeBuilder<BackToMainMenuAd>& t);
};

}  // namespace ironshift
