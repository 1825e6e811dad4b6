#include "platform/sdk/HouseAds.h"

#include <stdexcept>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {
const glm::vec4 kBannerColour{0.95f, 0.75f, 0.1f, 1.0f};
const glm::vec4 kInterstitialColour{0.1f, 0.1f, 0.15f, 0.92f};
const glm::vec4 kNativeColour{0.2f, 0.45f, 0.85f, 1.0f};
const glm::vec4 kIconColour{0.9f, 0.3f, 0.3f, 1.0f};

std::string withPlacement(const char* what, int placement) { return std::string(what) + " " + std::to_string(placement); }

// A fixed-size rect pinned to one point of its parent.
void pin(RectTransform& rt, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f)) {
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.sizeDelta = size;
    rt.anchoredPosition = offset;
}

// Where a banner of a placement goes, in reference pixels: the big banners' placements 1 and 0
// at the top left and top right, every other placement along the bottom edge.
void placeBanner(RectTransform& rt, int placement) {
    if (placement == 1) pin(rt, {0.0f, 0.0f}, {300.0f, 250.0f}, {16.0f, 16.0f});
    else if (placement == 0) pin(rt, {1.0f, 0.0f}, {300.0f, 250.0f}, {-16.0f, 16.0f});
    else pin(rt, {0.5f, 1.0f}, {640.0f, 80.0f});
}
}  // namespace

bool HouseAds::take(const std::string& request) {
    if (failing_) throw std::runtime_error("house ads: the ad service is unavailable (" + request + ")");
    if (!showAds_) return false;
    requests_.push_back(request);
    return true;
}

void HouseAds::retire(ObjectRef& widget) {
    if (SceneObject* w = widget.get()) {
        // Hidden at once, removed at the end of the frame: the close button that asked for this
        // may still be running on it.
        w->setActive(false);
        w->world().destroy(widget);
    }
    widget = {};
}

void HouseAds::initialise(bool userConsent) {
    if (!take(userConsent ? "initialise consent" : "initialise no-consent")) return;
    initialised_ = true;
    consent_ = userConsent;
}

void HouseAds::hideBanner() {
    if (!take("hideBanner")) return;
    banner_.reset();
    retire(bannerWidget_);
}

void HouseAds::showBanner(int placement) {
    if (!take(withPlacement("showBanner", placement))) return;
    banner_ = placement;
}

void HouseAds::showInterstitial(int placement) {
    if (!take(withPlacement("showInterstitial", placement))) return;
    interstitial_ = placement;
}

void HouseAds::closeInterstitial() {
    interstitial_.reset();
    retire(interstitialWidget_);
}

void HouseAds::showNativeAd(ObjectRef panel, int placement) {
    if (!take(withPlacement("showNativeAd", placement))) return;
    // One native ad per placement: a new one replaces the old.
    for (PlacedAd& ad : native_) {
        if (ad.placement == placement) retire(ad.widget);
    }
    std::erase_if(native_, [&](const PlacedAd& ad) { return ad.placement == placement; });
    native_.push_back({panel, placement, {}});
}

void HouseAds::hideNativeAd(int placement) {
    if (!take(withPlacement("hideNativeAd", placement))) return;
    for (PlacedAd& ad : native_) {
        if (ad.placement == placement) retire(ad.widget);
    }
    std::erase_if(native_, [&](const PlacedAd& ad) { return ad.placement == placement; });
}

void HouseAds::showIconAd(ObjectRef icon, int placement) {
    if (!take(withPlacement("showIconAd", placement))) return;
    for (const PlacedAd& ad : icons_) {
        if (ad.object == icon && ad.placement == placement) return;
    }
    icons_.push_back({icon, placement, {}});
}

void HouseAds::removeIconAd(ObjectRef icon, int placement) {
    if (!take(withPlacement("removeIconAd", placement))) return;
    for (PlacedAd& ad : icons_) {
        if (ad.object == icon && ad.placement == placement) retire(ad.widget);
    }
    std::erase_if(icons_, [&](const PlacedAd& ad) { return ad.object == icon && ad.placement == placement; });
}

void HouseAds::loadRewardedVideo(int placement) {
    if (!take(withPlacement("loadRewardedVideo", placement))) return;
    rewarded_.insert(placement);
}

void HouseAds::showRewardedVideo(int placement) {
    if (!take(withPlacement("showRewardedVideo", placement))) return;
    // Watched: the next one has to be loaded first.
    rewarded_.erase(placement);
}

bool HouseAds::isRewardedVideoAvailable(int placement) {
    if (!take(withPlacement("isRewardedVideoAvailable", placement))) return false;
    return rewarded_.contains(placement);
}

std::string HouseAds::rateUsLink() {
    if (failing_) throw std::runtime_error("house ads: the ad service is unavailable (rateUsLink)");
    return kRateUsLink;
}

std::string HouseAds::moreAppsLink() {
    if (failing_) throw std::runtime_error("house ads: the ad service is unavailable (moreAppsLink)");
    return kMoreAppsLink;
}

ObjectRef HouseAds::makeWidget(World& world, const std::string& name, ObjectRef parent, const glm::vec4& colour,
                               void (*close)(HouseAds&, const ObjectRef&, int), ObjectRef target, int placement) {
    ObjectRef panel = world.createObject(name, parent);
    RectTransform& rect = *panel->addComponent<RectTransform>();
    // Native and icon ads fill the object they are on, the interstitial the screen.
    if (name == "HouseAd Banner") placeBanner(rect, placement);
    else rect.fillParent();
    panel->addComponent<Image>()->color = colour;
    ObjectRef label = world.createObject("Label", panel);
    pin(*label->addComponent<RectTransform>(), {0.0f, 0.0f}, {48.0f, 28.0f}, {4.0f, 4.0f});
    Text& mark = *label->addComponent<Text>();
    mark.text = "Ad";
    mark.fontSize = 20;
    ObjectRef closer = world.createObject("Close", panel);
    pin(*closer->addComponent<RectTransform>(), {1.0f, 0.0f}, {40.0f, 40.0f}, {-4.0f, 4.0f});
    closer->addComponent<Image>()->color = glm::vec4(0.0f, 0.0f, 0.0f, 0.6f);
    Text& cross = *closer->addComponent<Text>();
    cross.text = "X";
    cross.alignment = TextAlignment::MiddleCenter;
    std::weak_ptr<HouseAds> self = weak_from_this();
    closer->addComponent<Button>()->addListener([self, close, target, placement] {
        if (auto ads = self.lock()) close(*ads, target, placement);
    });
    return panel;
}

void HouseAds::frameEnd(World& world) {
    if (!showAds_) return;
    if (bannerWidget_ && (!banner_ || *banner_ != bannerWidgetPlacement_)) retire(bannerWidget_);
    if (banner_ && !bannerWidget_) {
        bannerWidgetPlacement_ = *banner_;
        bannerWidget_ = makeWidget(world, "HouseAd Banner", {}, kBannerColour,
                                   [](HouseAds& ads, const ObjectRef&, int) {
                                       ads.banner_.reset();
                                       retire(ads.bannerWidget_);
                                   },
                                   {}, *banner_);
    }
    if (interstitialWidget_ && (!interstitial_ || *interstitial_ != interstitialWidgetPlacement_)) retire(interstitialWidget_);
    if (interstitial_ && !interstitialWidget_) {
        interstitialWidgetPlacement_ = *interstitial_;
        interstitialWidget_ = makeWidget(world, "HouseAd Interstitial", {}, kInterstitialColour,
                                         [](HouseAds& ads, const ObjectRef&, int) { ads.closeInterstitial(); }, {},
                                         *interstitial_);
    }
    // Ads on objects that are gone (their scene was left) go with them.
    std::erase_if(native_, [](const PlacedAd& ad) { return !ad.object; });
    std::erase_if(icons_, [](const PlacedAd& ad) { return !ad.object; });
    for (PlacedAd& ad : native_) {
        if (!ad.widget) {
            ad.widget = makeWidget(world, "HouseAd Native", ad.object, kNativeColour,
                                   [](HouseAds& ads, const ObjectRef&, int placement) {
                                       for (PlacedAd& a : ads.native_) {
                                           if (a.placement == placement) retire(a.widget);
                                       }
                                       std::erase_if(ads.native_, [&](const PlacedAd& a) { return a.placement == placement; });
                                   },
                                   ad.object, ad.placement);
        }
    }
    for (PlacedAd& ad : icons_) {
        if (!ad.widget) {
            ad.widget = makeWidget(world, "HouseAd Icon", ad.object, kIconColour,
                                   [](HouseAds& ads, const ObjectRef& icon, int placement) {
                                       for (PlacedAd& a : ads.icons_) {
                                           if (a.object == icon && a.placement == placement) retire(a.widget);
                                       }
                                       std::erase_if(ads.icons_, [&](const PlacedAd& a) {
                                           return a.object == icon && a.placement == placement;
                                       });
                                   },
                                   ad.object, ad.placement);
        }
    }
}

}  // namespace iron
