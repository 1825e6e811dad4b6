#pragma once
// A selection screen's ads: an interstitial, then the banner.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class SelectionSceneAds : public iron::Component {
public:
    void onEnable();
    static void describe(iron::TypeBuilder<SelectionSceneAds>& t);
};

}  // namespace ironshift
