#include "platform/sdk/HouseAds.h"

#include <stdexcept>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {
// Ads sit outside any Canvas, so they lay out against the widgets' default reference screen.
constexpr glm::vec2 kReference{1280.0f, 720.0f};
constexpr float kReferenceMatch = 0.5f;

using AdKind = HouseAds::AdKind;

// A colour per kind of ad, so a player tells them apart from the game's own panels.
glm::vec4 colourOf(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return {0.95f, 0.75f, 0.1f, 1.0f};
        case AdKind::Interstitial:
            return {0.1f, 0.1f, 0.15f, 0.92f};
        case AdKind::Native:
            return {0.2f, 0.45f, 0.85f, 1.0f};
        case AdKind::Icon:
            return {0.9f, 0.3f, 0.3f, 1.0f};
    }
    return glm::vec4(1.0f);
}

const char* widgetName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "HouseAd Banner";
        case AdKind::Interstitial:
            return "HouseAd Interstitial";
        case AdKind::Native:
            return "HouseAd Native";
        case AdKind::Icon:
            return "HouseAd Icon";
    }
    return "HouseAd";
}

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

std::vector<HouseAds::ShownAd> HouseAds::showing(const World& world, glm::vec2 screen) const {
    std::vector<ShownAd> out;
    if (!showAds_) return out;
    if (!native_.empty() || !icons_.empty()) {
        const std::vector<UiElement> laidOut = layoutUi(world, screen);
        const auto rectOf = [&](const ObjectRef& object) -> std::optional<UiRect> {
            for (const UiElement& e : laidOut) {
                if (e.object == object) return e.rect;
            }
            return std::nullopt;
        };
        for (const PlacedAd& ad : native_) {
            if (auto rect = rectOf(ad.object)) out.push_back({AdKind::Native, ad.placement, ad.object, *rect});
        }
        for (const PlacedAd& ad : icons_) {
            if (auto rect = rectOf(ad.object)) out.push_back({AdKind::Icon, ad.placement, ad.object, *rect});
        }
    }
    const float scale = canvasScale(screen, kReference, kReferenceMatch);
    if (banner_) {
        RectTransform rt;
        placeBanner(rt, *banner_);
        const UiRect r = placeRect({glm::vec2(0.0f), screen / scale}, rt);
        out.push_back({AdKind::Banner, *banner_, {}, {r.position * scale, r.size * scale}});
    }
    if (interstitial_) out.push_back({AdKind::Interstitial, *interstitial_, {}, {glm::vec2(0.0f), screen}});
    return out;
}

void HouseAds::close(const ShownAd& ad) {
    switch (ad.kind) {
        case AdKind::Banner:
            banner_.reset();
            retire(bannerWidget_);
            break;
        case AdKind::Interstitial:
            closeInterstitial();
            break;
        case AdKind::Native:
            for (PlacedAd& a : native_) {
                if (a.placement == ad.placement) retire(a.widget);
            }
            std::erase_if(native_, [&](const PlacedAd& a) { return a.placement == ad.placement; });
            break;
        case AdKind::Icon:
            for (PlacedAd& a : icons_) {
                if (a.object == ad.on && a.placement == ad.placement) retire(a.widget);
            }
            std::erase_if(icons_, [&](const PlacedAd& a) { return a.object == ad.on && a.placement == ad.placement; });
            break;
    }
}

ObjectRef HouseAds::makeWidget(World& world, AdKind kind, ObjectRef on, int placement) {
    ObjectRef panel = world.createObject(widgetName(kind), on);
    RectTransform& rect = *panel->addComponent<RectTransform>();
    // Native and icon ads fill the object they are on, the interstitial the screen.
    if (kind == AdKind::Banner) placeBanner(rect, placement);
    else rect.fillParent();
    panel->addComponent<Image>()->color = colourOf(kind);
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
    closer->addComponent<Button>()->addListener([self, kind, on, placement] {
        if (auto ads = self.lock()) ads->close({kind, placement, on, {}});
    });
    return panel;
}

void HouseAds::retireAllWidgets() {
    retire(bannerWidget_);
    retire(interstitialWidget_);
    for (PlacedAd& ad : native_) retire(ad.widget);
    for (PlacedAd& ad : icons_) retire(ad.widget);
}

void HouseAds::frameEnd(World& world) {
    if (!showAds_) return;
    // Ads on objects that are gone (their scene was left) go with them.
    std::erase_if(native_, [](const PlacedAd& ad) { return !ad.object; });
    std::erase_if(icons_, [](const PlacedAd& ad) { return !ad.object; });
    if (!widgets_) {
        retireAllWidgets();
        return;
    }
    if (bannerWidget_ && (!banner_ || *banner_ != bannerWidgetPlacement_)) retire(bannerWidget_);
    if (banner_ && !bannerWidget_) {
        bannerWidgetPlacement_ = *banner_;
        bannerWidget_ = makeWidget(world, AdKind::Banner, {}, *banner_);
    }
    if (interstitialWidget_ && (!interstitial_ || *interstitial_ != interstitialWidgetPlacement_)) retire(interstitialWidget_);
    if (interstitial_ && !interstitialWidget_) {
        interstitialWidgetPlacement_ = *interstitial_;
        interstitialWidget_ = makeWidget(world, AdKind::Interstitial, {}, *interstitial_);
    }
    for (PlacedAd& ad : native_) {
        if (!ad.widget) ad.widget = makeWidget(world, AdKind::Native, ad.object, ad.placement);
    }
    for (PlacedAd& ad : icons_) {
        if (!ad.widget) ad.widget = makeWidget(world, AdKind::Icon, ad.object, ad.placement);
    }
}

}  // namespace iron
