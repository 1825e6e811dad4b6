#include "platform/sdk/HouseAds.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/GccStringQuirk.h"
#include "platform/sdk/AdPlacement.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {
// Ads sit outside any Canvas, so they lay out against the widgets' default reference screen.
constexpr glm::vec2 kReference{1280.0f, 720.0f};
constexpr float kReferenceMatch = 0.5f;

using AdKind = HouseAds::AdKind;

// The card's backing: a deep blue, unlike any of the game's own panels, so an ad reads as one.
constexpr glm::vec4 kCard{0.05f, 0.09f, 0.2f, 0.97f};
// The "Ad" badge: black on amber.
constexpr glm::vec4 kBadge{1.0f, 0.78f, 0.1f, 1.0f};
constexpr glm::vec4 kBadgeText{0.0f, 0.0f, 0.0f, 1.0f};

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

// Builds the text that take() records and also puts in its exception: "showBanner" with placement
// 3 gives "showBanner 3".
std::string withPlacement(const char* what, int placement) { return std::string(what) + " " + std::to_string(placement); }

// A fixed-size rect pinned to one point of its parent.
void pin(RectTransform& rt, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f)) {
    // Anchor and pivot are the same point, so the rect's own corner lands on the matching corner
    // of the parent and the offset moves it from there. With anchor (1, 0) and offset (-16, 16)
    // the right edge sits 16 in from the parent's right edge and the top edge 16 down.
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.sizeDelta = size;
    rt.anchoredPosition = offset;
}

// A rect spanning the fractions `min` to `max` of its parent, inset by `inset` pixels.
void span(RectTransform& rt, glm::vec2 min, glm::vec2 max, float inset = 0.0f) {
    rt.anchorMin = min;
    rt.anchorMax = max;
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = glm::vec2(0.0f);
    // With stretched anchors the size is a difference from the anchored area, so it must be
    // negative to shrink it. An inset of 4 gives -8 on each axis, which the centred pivot splits
    // into 4 on each side.
    rt.sizeDelta = glm::vec2(-2.0f * inset);
}

}  // namespace

// The failure check comes first, so a service made to fail throws even with ads switched off.
// Neither a throwing nor a refused request is recorded, and callers change their state only after
// a true result, so both leave it as it was.
bool HouseAds::take(const std::string& request) {
    if (failing_) throw std::runtime_error("house ads: the ad service is unavailable (" + request + ")");
    if (!showAds_) return false;
    requests_.push_back(request);
    return true;
}

// Clears the caller's handle as well as removing the object, since frameEnd() takes an empty
// handle as the sign that a widget has to be made. A handle that is already empty is fine.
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
    ++bannerRequests_;
}

void HouseAds::showInterstitial(int placement) {
    if (!take(withPlacement("showInterstitial", placement))) return;
    interstitial_ = placement;
}

// Does not go through take(): a player's close is not recorded as a request and works even while
// the service is made to fail.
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
    // Must follow the loop above: erasing the entry drops the only handle to its widget, which
    // would then stay in the scene.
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

// An icon ad is identified by object and placement together, so one placement may be up on several
// icons. Repeating a pair is recorded as a request but keeps the existing ad and its widget.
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

// Loaded videos are a set of placements: loading one twice still allows a single showing, because
// showRewardedVideo() erases it.
void HouseAds::loadRewardedVideo(int placement) {
    if (!take(withPlacement("loadRewardedVideo", placement))) return;
    rewarded_.insert(placement);
}

void HouseAds::showRewardedVideo(int placement) {
    if (!take(withPlacement("showRewardedVideo", placement))) return;
    // Watched: the next one has to be loaded first.
    rewarded_.erase(placement);
}

// The question itself counts as a request: it is recorded, throws while failing, and answers false
// with ads switched off.
bool HouseAds::isRewardedVideoAvailable(int placement) {
    if (!take(withPlacement("isRewardedVideoAvailable", placement))) return false;
    return rewarded_.contains(placement);
}

// Skips take(), so the link is handed out with ads switched off too and is not recorded; only the
// failing state stops it.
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
    if (banner_ && bannerOnScreen(world)) {
        if (const std::optional<UiRect> r = bannerRect(world, screen)) out.push_back({AdKind::Banner, *banner_, {}, *r});
    }
    if (interstitial_) out.push_back({AdKind::Interstitial, *interstitial_, {}, {glm::vec2(0.0f), screen}});
    return out;
}

std::optional<UiRect> HouseAds::bannerRect(const World& world, glm::vec2 screen) const {
    if (!banner_) return std::nullopt;
    const std::vector<UiElement> laidOut = layoutUi(world, screen);
    std::optional<UiRect> slot;
    std::vector<UiRect> otherAds;
    const ObjectRef s = slotFor(world, *banner_);
    for (const UiElement& e : laidOut) {
        if (s && e.object == s) slot = e.rect;
        const auto on = [&](const PlacedAd& ad) { return ad.object == e.object; };
        if (std::any_of(native_.begin(), native_.end(), on) || std::any_of(icons_.begin(), icons_.end(), on)) otherAds.push_back(e.rect);
    }
    return clearBannerRect(laidOut, screen, *banner_, slot, otherAds);
}

ObjectRef HouseAds::slotFor(const World& world, int placement) {
    const ObjectRef slot = world.find(placement == 0 || placement == 1 ? kBigBannerSlot : kBannerSlot);
    return slot && slot->activeInHierarchy() && slot->getComponent<RectTransform>() ? slot : ObjectRef{};
}

bool HouseAds::bannerOnScreen(const World& world) const {
    // A request not yet seen by the frame's end was made on the screen now shown.
    return banner_ && (bannerRequests_ != bannerRequestsSeen_ || bannerScene_ == world.activeSceneIndex());
}

// Takes the ad out of the state and retires its widget at once. The rect is never read, so the
// close button can pass an empty one. A native ad is matched by placement alone, an icon ad by
// object and placement, as when they were shown.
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

namespace {
std::vector<HouseAds::Card>& campaigns() {
    static std::vector<HouseAds::Card> cards;
    return cards;
}
}  // namespace

void HouseAds::useCards(std::vector<Card> cards) { campaigns() = std::move(cards); }

HouseAds::Card HouseAds::cardFor(int placement) {
    // The campaigns take turns by placement, so each screen shows one of them steadily.
    const std::vector<Card>& cards = campaigns();
    if (cards.empty()) return {};
    const int count = static_cast<int>(cards.size());
    return cards[static_cast<std::size_t>((placement % count + count) % count)];
}

ObjectRef HouseAds::makeWidget(World& world, AdKind kind, ObjectRef on, int placement) {
    ObjectRef panel = world.createObject(widgetName(kind), on);
    RectTransform& rect = *panel->addComponent<RectTransform>();
    // Native and icon ads fill the object they are on, the interstitial the screen; a banner is
    // placed each frame (placeBannerWidget).
    rect.fillParent();
    panel->addComponent<Image>()->color = kCard;
    // The full-screen ad holds the screen: no key or touch reaches what is under it.
    if (kind == AdKind::Interstitial) panel->addComponent<ModalLayer>();
    const Card card = cardFor(placement);
    // Bottom banners and native ads sit in wide, low strips: the picture goes on the left there.
    const bool wide = (kind == AdKind::Banner && placement != 0 && placement != 1) || kind == AdKind::Native;
    // The picture: on the left of a wide card, filling an icon, over the line everywhere else.
    ObjectRef picture = world.createObject("Picture", panel);
    RectTransform& pictureRect = *picture->addComponent<RectTransform>();
    if (wide) span(pictureRect, {0.0f, 0.0f}, {kind == AdKind::Native ? 0.36f : 0.22f, 1.0f}, 4.0f);
    else if (kind == AdKind::Icon) span(pictureRect, {0.0f, 0.0f}, {1.0f, 1.0f}, 3.0f);
    else if (kind == AdKind::Interstitial) span(pictureRect, {0.15f, 0.08f}, {0.85f, 0.78f});
    else span(pictureRect, {0.0f, 0.0f}, {1.0f, 0.62f}, 4.0f);
    Image& shot = *picture->addComponent<Image>();
    shot.sprite.name = card.picture;
    shot.raycastTarget = false;
    if (kind != AdKind::Icon) {
        ObjectRef line = world.createObject("Line", panel);
        RectTransform& lineRect = *line->addComponent<RectTransform>();
        if (wide) span(lineRect, {kind == AdKind::Native ? 0.38f : 0.24f, 0.0f}, {0.92f, 1.0f}, 6.0f);
        else if (kind == AdKind::Interstitial) span(lineRect, {0.15f, 0.8f}, {0.85f, 0.97f});
        else span(lineRect, {0.0f, 0.62f}, {1.0f, 1.0f}, 8.0f);
        Text& pitch = *line->addComponent<Text>();
        pitch.text = card.line;
        pitch.fontSize = kind == AdKind::Interstitial ? 34 : wide ? 20 : 22;
        pitch.alignment = TextAlignment::MiddleLeft;
    }
    ObjectRef label = world.createObject("Label", panel);
    const bool big = kind == AdKind::Interstitial;
    pin(*label->addComponent<RectTransform>(), {0.0f, 0.0f}, big ? glm::vec2(72.0f, 40.0f) : glm::vec2(48.0f, 28.0f), {4.0f, 4.0f});
    label->addComponent<Image>()->color = kBadge;
    label->getComponent<Image>()->raycastTarget = false;
    Text& mark = *label->addComponent<Text>();
    mark.text = "Ad";
    mark.fontSize = big ? 28 : 20;
    mark.color = kBadgeText;
    mark.alignment = TextAlignment::MiddleCenter;
    ObjectRef closer = world.createObject("Close", panel);
    pin(*closer->addComponent<RectTransform>(), {1.0f, 0.0f}, {40.0f, 40.0f}, {-4.0f, 4.0f});
    closer->addComponent<Image>()->color = glm::vec4(0.0f, 0.0f, 0.0f, 0.6f);
    Text& cross = *closer->addComponent<Text>();
    IRON_GCC_STRING_QUIRK_BEGIN
    cross.text = "X";
    IRON_GCC_STRING_QUIRK_END
    cross.alignment = TextAlignment::MiddleCenter;
    std::weak_ptr<HouseAds> self = weak_from_this();
    Button& close = *closer->addComponent<Button>();
    close.drawnSmall = true;  // the X stays small over the card; its touch area is a fingertip's
    close.addListener([self, kind, on, placement] {
        if (auto ads = self.lock()) ads->close({kind, placement, on, {}});
    });
    if (kind == AdKind::Interstitial) {
        // A full-screen ad takes the keyboard's and gamepad's focus on its X; Escape and B close it.
        FocusScope& scope = *panel->addComponent<FocusScope>();
        scope.first = closer;
        scope.back = closer;
    }
    return panel;
}

void HouseAds::placeBannerWidget(World& world) {
    // The widget lies outside any canvas, in the default reference's units. It is left out of the
    // layout it is placed against, so it never counts as something to keep clear of itself.
    SceneObject& w = *bannerWidget_;
    glm::vec2 screen = world.input().screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) screen = kReference;
    const std::optional<UiRect> r = bannerRect(world, screen);
    if (!r) {
        if (w.activeSelf()) w.setActive(false);
        return;
    }
    const float scale = canvasScale(screen, kReference, kReferenceMatch);
    RectTransform& rt = *w.getComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
    rt.anchoredPosition = r->position / scale;
    rt.sizeDelta = r->size / scale;
    if (!w.activeSelf()) w.setActive(true);
}

// Removes the widgets but leaves the ads up in the state, so switching placeholders on again
// brings them back at the next frameEnd().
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
    if (bannerRequests_ != bannerRequestsSeen_) {
        bannerRequestsSeen_ = bannerRequests_;
        bannerScene_ = world.activeSceneIndex();
    }
    // The interstitial covers the whole screen, drawn over everything: the banner's widget waits
    // until it is closed rather than land over its text.
    const bool bannerDrawn = bannerOnScreen(world) && !interstitial_;
    if (bannerWidget_ && (!bannerDrawn || *banner_ != bannerWidgetPlacement_)) retire(bannerWidget_);
    if (bannerDrawn && !bannerWidget_) {
        bannerWidgetPlacement_ = *banner_;
        bannerWidget_ = makeWidget(world, AdKind::Banner, {}, *banner_);
    }
    if (bannerWidget_) placeBannerWidget(world);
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
