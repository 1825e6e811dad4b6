#pragma once
// A loading panel's big banner; the banner goes when the panel is destroyed.

#include "game/services/BannerPostion.h"
#include "platform/core/ComponentKit.h"

namespace ironshift {

class LoadingAd : public iron::Component {
public:
    BannerPostion BigBannerPostion = BannerPostion::TopLeft;

    void onEnable();
    void onDestroy();
    static void describe(iron::TypeBuilder<LoadingAd>& t);
};

}  // namespace ironshift
