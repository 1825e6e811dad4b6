#pragma once
// The ad-mediation SDK as the game's ad facade sees it: banners, interstitials, native ads, icon
// ads and rewarded videos by placement index, and the store links. A placement is an integer the
// SDK maps to an ad configuration. Any operation may throw (a real SDK can fail); the facade
// catches that.

#include <string>

#include "platform/core/Handle.h"

namespace iron {

class AdMediation {
public:
    virtual ~AdMediation() = default;

    // Starts the SDK with the player's consent flag.
    virtual void initialise(bool userConsent) = 0;

    // Hides the banner that is up, if any.
    virtual void hideBanner() = 0;
    // Shows the banner of `placement`; at most one banner is up at a time.
    virtual void showBanner(int placement) = 0;
    // Shows an interstitial of `placement` over the screen.
    virtual void showInterstitial(int placement) = 0;
    // Shows a native ad of `placement` inside `panel`.
    virtual void showNativeAd(ObjectRef panel, int placement) = 0;
    // Hides the native ad of `placement`.
    virtual void hideNativeAd(int placement) = 0;
    // Shows an icon ad of `placement` on `icon`.
    virtual void showIconAd(ObjectRef icon, int placement) = 0;
    // Removes the icon ad of `placement` from `icon`.
    virtual void removeIconAd(ObjectRef icon, int placement) = 0;

    // Loads a rewarded video for `placement`.
    virtual void loadRewardedVideo(int placement) = 0;
    // Shows the rewarded video of `placement` when one is loaded.
    virtual void showRewardedVideo(int placement) = 0;
    // True when a rewarded video of `placement` is loaded and may be shown.
    virtual bool isRewardedVideoAvailable(int placement) = 0;

    // The game's page in the app store.
    virtual std::string rateUsLink() = 0;
    // The developer's page in the app store.
    virtual std::string moreAppsLink() = 0;
};

}  // namespace iron
