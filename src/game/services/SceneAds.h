#pragma once
// The scene ad components: each sits on a screen or panel and asks the ad facade for its
// placement when its object is enabled, disabled or destroyed. They call the facade through
// NimbrelAds::Instance at the moment of the event. The icon, native and more-apps icon components
// skip their request when no scene holds a facade; the others need one, and without it their
// handler stops at its first request (one missing-reference line).
//
// "The icon-ad step": when an active NimbrelIconAd is in the scene, its hide (or show) step runs
// as if its object had been disabled (or enabled), so a big banner or a panel never sits on an
// icon ad.

#include "platform/core/ComponentKit.h"

namespace ironshift {

// Where a big banner goes: top left is placement 1, top right placement 0.
enum class BannerPostion { TopLeft = 0, TopRight = 1 };

// The main menu's ads: the banner, and from the second time in a run an interstitial before it.
class BackToMainMenuAd : public iron::Component {
public:
    // A BackToMainMenuAd has been enabled before in this run.
    static bool isBack;

    void onEnable();

    static void resetStatics();
    static void registerStatics(iron::TypeRegistry& registry);
    static void describe(iron::TypeBuilder<BackToMainMenuAd>& t);
};

// A selection screen's ads: an interstitial, then the banner.
class SelectionSceneAds : public iron::Component {
public:
    void onEnable();
    static void describe(iron::TypeBuilder<SelectionSceneAds>& t);
};

// The banner of the screen's placement.
class ShowSmartBanner : public iron::Component {
public:
    void onEnable();
    static void describe(iron::TypeBuilder<ShowSmartBanner>& t);
};

// A loading panel's big banner; the banner goes when the panel is destroyed.
class LoadingAd : public iron::Component {
public:
    BannerPostion BigBannerPostion = BannerPostion::TopLeft;

    void onEnable();
    void onDestroy();
    static void describe(iron::TypeBuilder<LoadingAd>& t);
};

// A dialog panel's ads: a big banner (unless a native ad is up) and an interstitial while it is
// shown, the screen's banner and icon again once it is hidden.
class PanelAds : public iron::Component {
public:
    BannerPostion BigBannerPostion = BannerPostion::TopLeft;

    void onEnable();
    void onDisable();
    void onDestroy();
    static void describe(iron::TypeBuilder<PanelAds>& t);
};

// The privacy panel: no banner or icon ad while it is open.
class PrivacyPolicyAd : public iron::Component {
public:
    void onEnable();
    void onDisable();
    static void describe(iron::TypeBuilder<PrivacyPolicyAd>& t);
};

// An icon ad of a fixed placement on this object.
class MoreAppsAdIcon : public iron::Component {
public:
    int sceneIndex = 0;  // the placement of the icon

    void onEnable();
    void onDisable();
    static void describe(iron::TypeBuilder<MoreAppsAdIcon>& t);
};

// An icon ad of the screen's placement on this object.
class NimbrelIconAd : public iron::Component {
public:
    void onEnable();
    void onDisable();
    static void describe(iron::TypeBuilder<NimbrelIconAd>& t);
};

// A native ad of the screen's placement inside this object.
class NimbrelNativeAd : public iron::Component {
public:
    void onEnable();
    void onDisable();
    static void describe(iron::TypeBuilder<NimbrelNativeAd>& t);
};

// Registers the scene ad components, the store-page buttons and the facade, with their statics.
void registerAdTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
