/*
 * Turns the game's ad and store-link requests into calls on the world's AdMediation and LinkOpener
 * services. Requests run through guarded(), so an SDK error ends up in the error log instead of in
 * the calling screen; the availability query is the exception. Scene-dependent requests first copy
 * the active scene's index into SceneIndex and pass it on as the placement. Banner requests made
 * before onStart() are also remembered in keptBanner_, because the start hides the banner and then
 * has to bring the wanted one back.
 */
#include "game/services/NimbrelAds.h"

#include <exception>

#include "platform/core/World.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/LinkOpener.h"

namespace ironshift {

iron::Ref<NimbrelAds> NimbrelAds::_instance;

namespace {
// Looks the service up at each use. Inside guarded() this means an error thrown by the lookup is
// logged just like one from the ad call itself.
iron::AdMediation& sdk(iron::World& world) { return world.services().get<iron::AdMediation>(); }
}  // namespace

// Steps after the one that throws are skipped, and the operation then returns as if it had
// finished. The calls can be nested: an error in an inner guarded operation is logged there and
// the outer one carries on. The definition can stay in this file because the template is private
// and called from the methods here.
template <class F>
void NimbrelAds::guarded(F&& operation) {
    try {
        operation();
    } catch (const std::exception& e) {
        world().log().error(e.what());
    }
}

iron::Ref<NimbrelAds> NimbrelAds::Instance(iron::World& world) {
    // The reference tests false once its object is gone, so the next call after a screen change
    // searches again.
    if (!_instance) {
        try {
            // A search that finds nothing stores null and creates nothing; the caller then gets
            // null. A new object is made just when the search throws.
            _instance = world.findObjectOfType<NimbrelAds>();
        } catch (const std::exception& e) {
            world.log().info(e.what());
            _instance = world.createObject("NimbrelAds")->addComponent<NimbrelAds>();
        }
    }
    return _instance;
}

void NimbrelAds::onLoad() {
    // Instance() may already have found this facade before its load step ran. Then the stored
    // reference is this object and neither branch acts.
    if (!_instance) _instance = iron::Ref<NimbrelAds>(handle());
    else if (_instance.get() != this) world().destroy(objectRef());
}

void NimbrelAds::onStart() {
    log("NimbrelAds Start");
    refreshSceneIndex();
    // The kept placement is copied out and started_ set before the SDK calls, so that the
    // HideBanner() below cannot wipe it. Example: a smart banner asked for in scene 2 before the
    // start keeps 2; the start hides the banner, then shows placement 2 again.
    const std::optional<int> kept = keptBanner_;
    started_ = true;
    keptBanner_.reset();
    guarded([&] {
        sdk(world()).initialise(userConsent);
        sdk(world()).loadRewardedVideo(SceneIndex);
        // HideBanner() has its own guard, so a failed hide still lets the kept banner be shown. An
        // error in the two calls above it skips both.
        HideBanner();
        if (kept) {
            log("ShowBanner kept");
            sdk(world()).showBanner(*kept);
        }
    });
}

void NimbrelAds::keepBanner(std::optional<int> placement) {
    // The last request before the start wins: placement 3 followed by a big banner at the top left
    // leaves 1, and a hide leaves none. After the start nothing is recorded, since requests then
    // take effect directly.
    if (!started_) keptBanner_ = placement;
}

// Read again for each scene-dependent request, so a hide uses the scene active at that moment, not
// the one stored by an earlier show.
void NimbrelAds::refreshSceneIndex() { SceneIndex = world().activeSceneIndex(); }

void NimbrelAds::ShowSmartBanner() {
    guarded([&] {
        refreshSceneIndex();
        // The old banner goes first, and the new placement is recorded last, once the SDK has
        // accepted the request without throwing.
        sdk(world()).hideBanner();
        log("ShowSmartBanner");
        sdk(world()).showBanner(SceneIndex);
        keepBanner(SceneIndex);
    });
}

void NimbrelAds::ShowBigBannerTopLeft() {
    guarded([&] {
        sdk(world()).hideBanner();
        log("ShowBigBannerTopLeft");
        // Fixed placements share their numbers with scene indices: a smart banner in the scene
        // with build index 1 asks for placement 1 as well.
        sdk(world()).showBanner(1);
        keepBanner(1);
    });
}

void NimbrelAds::ShowBigBannerTopRight() {
    guarded([&] {
        sdk(world()).hideBanner();
        log("ShowBigBannerTopRight");
        sdk(world()).showBanner(0);
        keepBanner(0);
    });
}

void NimbrelAds::HideBanner() {
    guarded([&] {
        log("HideBanner");
        sdk(world()).hideBanner();
        keepBanner(std::nullopt);
    });
}

void NimbrelAds::ShowInterstitial() {
    guarded([&] {
        refreshSceneIndex();
        log("ShowInterstitial");
        sdk(world()).showInterstitial(SceneIndex);
    });
}

void NimbrelAds::ShowNativeAd(iron::ObjectRef nativePanel) {
    guarded([&] {
        refreshSceneIndex();
        log("ShowNativeAd");
        sdk(world()).showNativeAd(nativePanel, SceneIndex);
    });
}

void NimbrelAds::HideNativeAd() {
    guarded([&] {
        refreshSceneIndex();
        log("HideNativeAd");
        sdk(world()).hideNativeAd(SceneIndex);
    });
}

void NimbrelAds::ShowAdIcon(iron::ObjectRef adIcon) {
    guarded([&] {
        refreshSceneIndex();
        log("ShowAdIcon");
        sdk(world()).showIconAd(adIcon, SceneIndex);
    });
}

void NimbrelAds::HideAdIcon(iron::ObjectRef adIcon) {
    guarded([&] {
        refreshSceneIndex();
        log("HideAdIcon");
        sdk(world()).removeIconAd(adIcon, SceneIndex);
    });
}

void NimbrelAds::MoreAppsShowAdIcon(iron::ObjectRef adIcon, int sceneIndex) {
    guarded([&] {
        log("MoreAppsShowAdIcon");
        sdk(world()).showIconAd(adIcon, sceneIndex);
    });
}

void NimbrelAds::MoreAppsHideAdIcon(iron::ObjectRef adIcon, int sceneIndex) {
    guarded([&] {
        log("MoreAppsHideAdIcon");
        sdk(world()).removeIconAd(adIcon, sceneIndex);
    });
}

void NimbrelAds::RateUs() {
    guarded([&] {
        world().services().get<iron::LinkOpener>().open(sdk(world()).rateUsLink());
        log("RateUs");
    });
}

void NimbrelAds::MoreApps() {
    guarded([&] {
        log("MoreApps");
        world().services().get<iron::LinkOpener>().open(sdk(world()).moreAppsLink());
    });
}

void NimbrelAds::ShowRewardedVideo() {
    guarded([&] {
        refreshSceneIndex();
        log("ShowRewardedVideo");
        sdk(world()).showRewardedVideo(SceneIndex);
    });
}

void NimbrelAds::LoadRewardedVideo() {
    guarded([&] {
        refreshSceneIndex();
        log("LoadRewardedVideo");
        sdk(world()).loadRewardedVideo(SceneIndex);
    });
}

bool NimbrelAds::IsRewardedVideoAvailable() {
    refreshSceneIndex();
    log("IsRewardedVideoAvailable");
    // Callers must be ready for an exception here. The query also updates SceneIndex as a side
    // effect.
    return sdk(world()).isRewardedVideoAvailable(SceneIndex);
}

// The event handlers from here on change no state: they neither touch the kept banner nor hand out
// a reward.
void NimbrelAds::OnInitializationComplete() { log("NimbrelAds: initialisation complete"); }
void NimbrelAds::OnInterstitialShown() { log("NimbrelAds: interstitial shown"); }
void NimbrelAds::OnInterstitialClicked() { log("NimbrelAds: interstitial clicked"); }
void NimbrelAds::OnVideoShown() { log("NimbrelAds: video shown"); }
void NimbrelAds::OnVideoClicked() { log("NimbrelAds: video clicked"); }
void NimbrelAds::OnRewardedVideoShown() { log("NimbrelAds: rewarded video shown"); }
void NimbrelAds::OnRewardedVideoCompleted() { log("NimbrelAds: rewarded video completed"); }
void NimbrelAds::OnRewardedVideoFinished() { log("NimbrelAds: rewarded video completed, reward given"); }
void NimbrelAds::OnRewardedVideoClicked() { log("NimbrelAds: rewarded video clicked"); }
void NimbrelAds::OnPopUpShown() { log("NimbrelAds: pop-up shown"); }
void NimbrelAds::OnNativeAdLoaded() { log("NimbrelAds: native ad loaded"); }
void NimbrelAds::OnNativeAdFailedToLoad() { log("NimbrelAds: native ad failed to load"); }

void NimbrelAds::resetStatics() { _instance = {}; }

void NimbrelAds::registerStatics(iron::TypeRegistry& registry) {
    // The registry is given the address of the static itself, and the reset function puts it back
    // to no instance.
    registry.addStatic<NimbrelAds>("_instance", &_instance);
    registry.addStaticReset(&NimbrelAds::resetStatics);
}

void NimbrelAds::describe(iron::TypeBuilder<NimbrelAds>& t) {
    using C = NimbrelAds;
    // The strings are the names under which the members are described, so renaming a method does
    // not change them. The two MoreApps icon operations and the availability query are not in this
    // list.
    t.name("NimbrelAds")
        .field("userConsent", &C::userConsent)
        .field("SceneIndex", &C::SceneIndex)
        .method("ShowSmartBanner", &C::ShowSmartBanner)
        .method("ShowBigBannerTopLeft", &C::ShowBigBannerTopLeft)
        .method("ShowBigBannerTopRight", &C::ShowBigBannerTopRight)
        .method("HideBanner", &C::HideBanner)
        .method("ShowInterstitial", &C::ShowInterstitial)
        .method("ShowNativeAd", &C::ShowNativeAd)
        .method("HideNativeAd", &C::HideNativeAd)
        .method("ShowAdIcon", &C::ShowAdIcon)
        .method("HideAdIcon", &C::HideAdIcon)
        .method("RateUs", &C::RateUs)
        .method("MoreApps", &C::MoreApps)
        .method("ShowRewardedVideo", &C::ShowRewardedVideo)
        .method("LoadRewardedVideo", &C::LoadRewardedVideo)
        .method("OnInitializationComplete", &C::OnInitializationComplete)
        .method("OnInterstitialShown", &C::OnInterstitialShown)
        .method("OnInterstitialClicked", &C::OnInterstitialClicked)
        .method("OnVideoShown", &C::OnVideoShown)
        .method("OnVideoClicked", &C::OnVideoClicked)
        .method("OnRewardedVideoShown", &C::OnRewardedVideoShown)
        .method("OnRewardedVideoCompleted", &C::OnRewardedVideoCompleted)
        .method("OnRewardedVideoFinished", &C::OnRewardedVideoFinished)
        .method("OnRewardedVideoClicked", &C::OnRewardedVideoClicked)
        .method("OnPopUpShown", &C::OnPopUpShown)
        .method("OnNativeAdLoaded", &C::OnNativeAdLoaded)
        .method("OnNativeAdFailedToLoad", &C::OnNativeAdFailedToLoad);
}

}  // namespace ironshift
