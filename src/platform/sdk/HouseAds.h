#pragma once
// The desktop's ad-mediation stand-in: a local house-ads service. It keeps the state the game's
// ad facade asks of it (at most one banner with its placement; the interstitial; native and icon
// ads with their placements and objects; rewarded videos loaded) and shows each ad that is up as
// ordinary scene widgets, so the widget renderer draws them and the player can close them:
//
//   "HouseAd Banner" / "HouseAd Interstitial"   root objects of the loaded scene
//   "HouseAd Native" / "HouseAd Icon"           children of the panel or icon object they are on
//     each a card of our own: an Image (the card), a child "Picture" (a picture of the city the
//     game rendered: tools/screenshots --pictures), a child "Line" with the game's text of the
//     campaign (not on icons), a child "Label" with the Text "Ad" on an amber badge,
//     and a child "Close" whose Button closes that ad
//
// The ads are the game's own (house ads): there is no ad network on the desktop, and a card that
// tells of the game's other content is what a player there can use.
//
// The widgets follow the state at the end of every frame (as a System). A banner belongs to the
// screen it was asked for on: it stays up across a scene change (the next screen's facade takes
// it down or asks again) but is drawn only on its own screen, so a card never lands on a screen
// laid out without room for it. Switched off (--no-ads) it accepts
// every request and shows nothing. Made to fail (tests), every request throws.
//
// A runtime that draws the ads its own way reads showing() (each ad up, and where it sits on a
// screen of a given size), calls close() when the player closes one, and turns the placeholder
// widgets off with setPlaceholderWidgets(false) so nothing is drawn twice.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/sdk/AdMediation.h"
#include "platform/ui/UiLayout.h"

namespace iron {

class HouseAds : public AdMediation, public System, public std::enable_shared_from_this<HouseAds> {
public:
    // The store links the stand-in hands out: fixed web links, opened by the link opener.
    static constexpr const char* kRateUsLink = "https://play.google.com/store/apps/details?id=com.ironshift.game";
    static constexpr const char* kMoreAppsLink = "https://play.google.com/store/apps/developer?id=Ironshift+Games";

    enum class AdKind { Banner, Interstitial, Native, Icon };

    // The objects a screen lays out to keep room for its banners: an active widget of this name
    // (anywhere in the scene) is where a big banner (placements 0 and 1), or any other banner,
    // is drawn on that screen, in place of the usual corner or bottom edge.
    static constexpr const char* kBigBannerSlot = "AdSlot Big";
    static constexpr const char* kBannerSlot = "AdSlot Banner";
    // The slot kept for a banner of `placement` on the screen shown, if any.
    static ObjectRef slotFor(const World& world, int placement);
    // Where the banner that is up is drawn on a screen of `screen` pixels: its slot, or the first
    // of its usual places clear of the screen's controls and labels; none when nothing is clear.
    std::optional<UiRect> bannerRect(const World& world, glm::vec2 screen) const;

    // What a house ad shows: a picture (a sprite's name) and a line of text.
    struct Card {
        std::string picture;
        std::string line;
    };
    // Makes `cards` the campaigns the house ads take turns with, by placement (the game's, which
    // it hands over when it registers its types; until then a card is blank).
    static void useCards(std::vector<Card> cards);
    // The card shown for a placement.
    static Card cardFor(int placement);

    // One ad that is up, for whoever draws it.
    struct ShownAd {
        AdKind kind = AdKind::Banner;
        int placement = 0;
        ObjectRef on;  // the panel or icon a native or icon ad sits on; null for the others
        UiRect rect;   // where it sits, in pixels of the screen asked about
    };

    // An ad shown on an object (a native ad in its panel, an icon ad on its icon).
    struct PlacedAd {
        ObjectRef object;
        int placement = 0;
        ObjectRef widget;  // the placeholder shown for it, once made
    };

    // `showAds` false: every request is accepted and nothing is kept or shown.
    explicit HouseAds(bool showAds = true) : showAds_(showAds) {}

    // Makes every later request throw (as an unreachable SDK would), or work again.
    void setFailing(bool failing) { failing_ = failing; }
    bool showsAds() const { return showAds_; }

    // --- The state ------------------------------------------------------------------------------
    bool initialised() const { return initialised_; }
    bool userConsent() const { return consent_; }
    // The placement of the banner that is up.
    std::optional<int> banner() const { return banner_; }
    // Whether the banner that is up belongs to the screen now shown (it was asked for there).
    bool bannerOnScreen(const World& world) const;
    // The placement of the interstitial that is open.
    std::optional<int> interstitial() const { return interstitial_; }
    const std::vector<PlacedAd>& nativeAds() const { return native_; }
    const std::vector<PlacedAd>& iconAds() const { return icons_; }
    // Every request taken, oldest first ("showBanner 3", "hideBanner", ...).
    const std::vector<std::string>& requests() const { return requests_; }

    // The player closes an ad (what the placeholder's close button does).
    void closeInterstitial();

    // --- For the runtime that draws the ads -----------------------------------------------------
    // The ads up now, in drawing order (those on objects, then the banner, then the interstitial
    // over everything), placed for a screen of `screen` pixels. An ad whose object is not on
    // screen (inactive, or outside any widget tree) is left out. Empty when ads are switched off.
    std::vector<ShownAd> showing(const World& world, glm::vec2 screen) const;
    // The player closes `ad`: it is no longer up, as if its close box had been pressed.
    void close(const ShownAd& ad);
    // Whether this service makes its own placeholder widgets (it does unless told otherwise).
    void setPlaceholderWidgets(bool on) { widgets_ = on; }
    bool placeholderWidgets() const { return widgets_; }

    // --- AdMediation ----------------------------------------------------------------------------
    void initialise(bool userConsent) override;
    void hideBanner() override;
    void showBanner(int placement) override;
    void showInterstitial(int placement) override;
    void showNativeAd(ObjectRef panel, int placement) override;
    void hideNativeAd(int placement) override;
    void showIconAd(ObjectRef icon, int placement) override;
    void removeIconAd(ObjectRef icon, int placement) override;
    void loadRewardedVideo(int placement) override;
    void showRewardedVideo(int placement) override;
    bool isRewardedVideoAvailable(int placement) override;
    std::string rateUsLink() override;
    std::string moreAppsLink() override;

    // --- System ---------------------------------------------------------------------------------
    // Makes the placeholders of the ads that are up and lacks one; drops ads whose object is gone.
    void frameEnd(World& world) override;

private:
    // Throws when made to fail; records the request. False when ads are switched off.
    bool take(const std::string& request);
    ObjectRef makeWidget(World& world, AdKind kind, ObjectRef on, int placement);
    static void retire(ObjectRef& widget);
    void placeBannerWidget(World& world);
    void retireAllWidgets();

    bool showAds_;
    bool failing_ = false;
    bool widgets_ = true;
    bool initialised_ = false;
    bool consent_ = false;
    std::optional<int> banner_;
    int bannerRequests_ = 0, bannerRequestsSeen_ = 0;
    int bannerScene_ = -1;  // the scene the banner was asked for on
    std::optional<int> interstitial_;
    ObjectRef bannerWidget_, interstitialWidget_;
    int bannerWidgetPlacement_ = 0, interstitialWidgetPlacement_ = 0;
    std::vector<PlacedAd> native_;
    std::vector<PlacedAd> icons_;
    std::set<int> rewarded_;
    std::vector<std::string> requests_;
};

}  // namespace iron
