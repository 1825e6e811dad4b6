/*
 * Connects the enable, disable and destroy events of screens and panels to requests on the ad
 * facade. Components that manage banners go through ads() and, where an icon could be in the way,
 * through iconAdStep(), which replays the handlers of the scene's NimbrelIconAd. The icon and
 * native components test the facade before using it, while the banner and interstitial handlers
 * rely on one being there. The state kept between events is BackToMainMenuAd::isBack, which lasts
 * across screens until the statics are reset.
 */
#include "game/services/SceneAds.h"

#include "game/services/NimbrelAds.h"
#include "game/services/StoreButtons.h"
#include "platform/core/World.h"

namespace ironshift {

namespace {

// Fetched anew for each request instead of being stored, because the facade belongs to a screen
// and a held reference would go null with it.
iron::Ref<NimbrelAds> ads(iron::World& world) { return NimbrelAds::Instance(world); }

// The enum value is not the placement number: TopLeft is 0 but asks for placement 1, and TopRight
// is 1 but asks for placement 0. Do not pass it on as a number. Any value other than TopRight goes
// to the top left.
void bigBanner(iron::World& world, BannerPostion position) {
    if (position == BannerPostion::TopRight) ads(world)->ShowBigBannerTopRight();
    else ads(world)->ShowBigBannerTopLeft();
}

// The icon-ad step: the active icon ad behaves as if its object had been disabled or enabled.
void iconAdStep(iron::World& world, bool show) {
    // Calls the handlers directly and leaves the component's enabled state alone. That is why a
    // hide step can be followed by a show step: enabled() still holds. It also means an icon's
    // handler can run more than once without a real change of state.
    iron::Ref<NimbrelIconAd> icon = world.findObjectOfType<NimbrelIconAd>();
    if (!icon || !icon->enabled()) return;
    if (show) icon->onEnable();
    else icon->onDisable();
}

bool nativeAdActive(iron::World& world) {
    iron::Ref<NimbrelNativeAd> native = world.findObjectOfType<NimbrelNativeAd>();
    return native && native->enabled();
}

}  // namespace

bool BackToMainMenuAd::isBack = false;

void BackToMainMenuAd::onEnable() {
    // The first enable in a run shows just the banner; the second finds isBack true and puts an
    // interstitial before it. The flag is set last so that this enable still sees the old value.
    if (isBack) ads(world())->ShowInterstitial();
    ads(world())->ShowSmartBanner();
    isBack = true;
}

void BackToMainMenuAd::resetStatics() { isBack = false; }

void BackToMainMenuAd::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic<BackToMainMenuAd>("isBack", &isBack);
    registry.addStaticReset(&BackToMainMenuAd::resetStatics);
}

void BackToMainMenuAd::describe(iron::TypeBuilder<BackToMainMenuAd>& t) { t.name("BackToMainMenuAd"); }

void SelectionSceneAds::onEnable() {
    ads(world())->ShowInterstitial();
    ads(world())->ShowSmartBanner();
}

void SelectionSceneAds::describe(iron::TypeBuilder<SelectionSceneAds>& t) { t.name("SelectionSceneAds"); }

void ShowSmartBanner::onEnable() { ads(world())->ShowSmartBanner(); }

void ShowSmartBanner::describe(iron::TypeBuilder<ShowSmartBanner>& t) { t.name("ShowSmartBanner"); }

void LoadingAd::onEnable() {
    bigBanner(world(), BigBannerPostion);
    iconAdStep(world(), false);
}

// The banner is tied to destruction, not to disabling: a panel that is merely disabled leaves it
// up. This component does not bring the icon back either.
void LoadingAd::onDestroy() { ads(world())->HideBanner(); }

void LoadingAd::describe(iron::TypeBuilder<LoadingAd>& t) {
    t.name("LoadingAd").field("BigBannerPostion", &LoadingAd::BigBannerPostion);
}

void PanelAds::onEnable() {
    iconAdStep(world(), false);
    // An active native ad suppresses the big banner, but the interstitial is asked for in both
    // cases.
    if (!nativeAdActive(world())) bigBanner(world(), BigBannerPostion);
    ads(world())->ShowInterstitial();
}

void PanelAds::onDisable() {
    ads(world())->ShowSmartBanner();
    // Undoes the hide step of onEnable(), so the icon returns along with the screen's banner.
    iconAdStep(world(), true);
    log("PanelAds OnDisable");
}

void PanelAds::onDestroy() {
    // Hides the icon again, so if the panel is disabled and then destroyed, the icon shown by
    // onDisable() does not stay.
    iconAdStep(world(), false);
    log("PanelAds OnDestroy");
}

void PanelAds::describe(iron::TypeBuilder<PanelAds>& t) {
    t.name("PanelAds").field("BigBannerPostion", &PanelAds::BigBannerPostion);
}

void PrivacyPolicyAd::onEnable() {
    ads(world())->HideBanner();
    iconAdStep(world(), false);
}

void PrivacyPolicyAd::onDisable() {
    ads(world())->ShowSmartBanner();
    iconAdStep(world(), true);
}

void PrivacyPolicyAd::describe(iron::TypeBuilder<PrivacyPolicyAd>& t) { t.name("PrivacyPolicyAd"); }

void MoreAppsAdIcon::onEnable() {
    if (iron::Ref<NimbrelAds> facade = ads(world())) facade->MoreAppsShowAdIcon(objectRef(), sceneIndex);
    log("MoreAppsAdIcon OnEnable");
}

void MoreAppsAdIcon::onDisable() {
    // The placement must be the same as at enabling, so changing sceneIndex while the icon is up
    // would make this remove a different one. The log line is written with or without a facade.
    if (iron::Ref<NimbrelAds> facade = ads(world())) facade->MoreAppsHideAdIcon(objectRef(), sceneIndex);
    log("MoreAppsAdIcon OnDisable");
}

void MoreAppsAdIcon::describe(iron::TypeBuilder<MoreAppsAdIcon>& t) {
    t.name("MoreAppsAdIcon").field("sceneIndex", &MoreAppsAdIcon::sceneIndex);
}

// Also run by iconAdStep() when a panel closes, not just when the object is enabled.
void NimbrelIconAd::onEnable() {
    if (iron::Ref<NimbrelAds> facade = ads(world())) facade->ShowAdIcon(objectRef());
    log("NimbrelIconAd OnEnable");
}

void NimbrelIconAd::onDisable() {
    if (iron::Ref<NimbrelAds> facade = ads(world())) facade->HideAdIcon(objectRef());
    log("NimbrelIconAd OnDisable");
}

void NimbrelIconAd::describe(iron::TypeBuilder<NimbrelIconAd>& t) { t.name("NimbrelIconAd"); }

void NimbrelNativeAd::onEnable() {
    if (iron::Ref<NimbrelAds> facade = ads(world())) facade->ShowNativeAd(objectRef());
    log("NimbrelNativeAd OnEnable");
}

void NimbrelNativeAd::onDisable() {
    // Unlike the icon ads, the hide request names no object; the facade passes on just the active
    // scene's placement.
    if (iron::Ref<NimbrelAds> facade = ads(world())) facade->HideNativeAd();
    log("NimbrelNativeAd OnDisable");
}

void NimbrelNativeAd::describe(iron::TypeBuilder<NimbrelNativeAd>& t) { t.name("NimbrelNativeAd"); }

void registerAdTypes(iron::TypeRegistry& registry) {
    registry.add<NimbrelAds>();
    // The facade and BackToMainMenuAd are the two types here with statics to register. A new
    // component with static state needs the same second call, or its value is not reset with the
    // others.
    NimbrelAds::registerStatics(registry);
    registry.add<BackToMainMenuAd>();
    BackToMainMenuAd::registerStatics(registry);
    registry.add<SelectionSceneAds>();
    registry.add<ShowSmartBanner>();
    registry.add<LoadingAd>();
    registry.add<PanelAds>();
    registry.add<PrivacyPolicyAd>();
    registry.add<MoreAppsAdIcon>();
    registry.add<NimbrelIconAd>();
    registry.add<NimbrelNativeAd>();
    registry.add<RateUS>();
    registry.add<MoreGames>();
}

}  // namespace ironshift
