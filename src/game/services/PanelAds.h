#pragma once
// A dialog panel's ads: a big banner (unless a native ad is up) and an interstitial while it is
// shown, the screen's banner and icon again once it is hidden.

#include "game/services/BannerPostion.h"
#include "platform/core/ComponentKit.h"

namespace ironshift {

class PanelAds : public iron::Component {
public:
    BannerPostion BigBannerPostion = BannerPostion::TopLeft;

    void onEnable();
    void onDisable();
    void onDestroy();
    static void describe(iron::TypeBuilder<PanelAds>& t);
};

}  // namespace ironshift
