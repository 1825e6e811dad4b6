#pragma once
// The ad facade. The game never talks to the ad-mediation SDK directly: the scene ad components
// and the store-page buttons call these operations, which turn them into requests of the world's
// iron::AdMediation service. Every operation but the instance accessor and the availability
// query runs inside an error guard: whatever the SDK or the platform throws is written to the
// error log as one line and the operation returns normally, so an ad never stops the game.
//
// The facade is a component on a scene object of each screen that wants ads. Instance() hands
// out the current one; a second facade loaded while one is alive removes its own object.
//
// A screen's ad components ask for their banner as they are enabled, which is before the
// screen's facade starts; its start hides whatever banner the last screen left up. So a banner
// asked for before the start is kept and shown again once the SDK has started.

#include <optional>
#include <string>

#include "platform/core/ComponentKit.h"

namespace ironshift {

class NimbrelAds : public iron::Component {
public:
    bool userConsent = false;  // passed to the SDK when it starts; set in the editor only
    int SceneIndex = 0;        // the placement of scene-dependent requests: the active build index

    // The current facade instance (null once its object is gone).
    static iron::Ref<NimbrelAds> _instance;
    // The current facade: the stored one, else the first one found in the loaded scene, else null.
    static iron::Ref<NimbrelAds> Instance(iron::World& world);

    // Becomes the instance, or removes its own object when another live facade is the instance.
    void onLoad();
    // Starts the SDK with the consent flag, loads a rewarded video, hides any banner, then shows
    // the banner asked for before the start, if any.
    void onStart();

    // The banner of the active scene's placement, after hiding the current one.
    void ShowSmartBanner();
    // The big banner at the top left: placement 1, whatever the scene.
    void ShowBigBannerTopLeft();
    // The big banner at the top right: placement 0, whatever the scene.
    void ShowBigBannerTopRight();
    void HideBanner();
    void ShowInterstitial();
    // A native ad inside `nativePanel`, for the active scene's placement.
    void ShowNativeAd(iron::ObjectRef nativePanel);
    void HideNativeAd();
    // An icon ad on `adIcon`, for the active scene's placement.
    void ShowAdIcon(iron::ObjectRef adIcon);
    void HideAdIcon(iron::ObjectRef adIcon);
    // An icon ad on `adIcon` for a placement of the caller's choosing (SceneIndex is kept).
    void MoreAppsShowAdIcon(iron::ObjectRef adIcon, int sceneIndex);
    void MoreAppsHideAdIcon(iron::ObjectRef adIcon, int sceneIndex);
    // Opens the SDK's link to the game's store page.
    void RateUs();
    // Opens the SDK's link to the developer's store page.
    void MoreApps();

    // Rewarded videos, for the active scene's placement (the game itself does not call them).
    void ShowRewardedVideo();
    void LoadRewardedVideo();
    // Whether a rewarded video is ready. Unguarded: an SDK error reaches the caller.
    bool IsRewardedVideoAvailable();

    // Handlers of the SDK's ad events; each writes one diagnostic line. Nothing registers them on
    // the desktop, where the house ads send no events.
    void OnInitializationComplete();
    void OnInterstitialShown();
    void OnInterstitialClicked();
    void OnVideoShown();
    void OnVideoClicked();
    void OnRewardedVideoShown();
    void OnRewardedVideoCompleted();
    // Also where the reward mini-games' buttons would come back; those screens are not built.
    void OnRewardedVideoFinished();
    void OnRewardedVideoClicked();
    void OnPopUpShown();
    void OnNativeAdLoaded();
    void OnNativeAdFailedToLoad();

    // Restores the program-start value (no instance).
    static void resetStatics();
    static void registerStatics(iron::TypeRegistry& registry);
    static void describe(iron::TypeBuilder<NimbrelAds>& t);

private:
    // Runs one operation; an error becomes one error-log line.
    template <class F>
    void guarded(F&& operation);
    void refreshSceneIndex();
    // Before the start: the banner placement asked for last (none after a hide).
    void keepBanner(std::optional<int> placement);

    bool started_ = false;
    std::optional<int> keptBanner_;
};

}  // namespace ironshift
