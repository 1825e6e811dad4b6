// The house-ads stand-in: the state it keeps for each kind of ad, the placeholder widgets that
// show the ads that are up and close them, the cards they show, switched off, and made to fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/services/HouseAdCards.h"
#include "platform/PlatformTypes.h"
#include "platform/core/World.h"
#include "platform/sdk/HouseAds.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/Contrast.h"

namespace {

using namespace iron;

// Drives the ads service through the world's frames: a test asks for ads, steps a frame, and
// compares what the service says is up with the widgets found in the world.
class HouseAdsTest : public ::testing::Test {
protected:
    // The world is already built over the still empty registry when this body runs; the types have
    // to be in before a test or the service adds components.
    HouseAdsTest() {
        registerPlatformTypes(registry);
        ironshift::useHouseAdCards();
        world.addSystem(ads);
    }
    // Asking for an ad or hiding it changes the service's state at once, but the widgets follow in
    // a step, so tests call this before counting them.
    void frame() { world.step(1.0f / 60.0f); }
    // The root or child objects with this name.
    int count(const std::string& name) {
        // Hidden objects are not counted, though their children are still walked. Two panels of
        // one name give 2, which a single world.find would not reveal.
        int n = 0;
        // A std::function rather than auto, since the lambda calls itself by name through the
        // capture.
        std::function<void(const ObjectRef&)> visit = [&](const ObjectRef& o) {
            if (o->name() == name && o->activeInHierarchy()) ++n;
            for (const ObjectRef& c : o->transform().children()) visit(c);
        };
        for (const ObjectRef& r : world.roots()) visit(r);
        return n;
    }
    // Goes through the widget's own Close button, as a player would, then steps a frame. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void close(const ObjectRef& widget) {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->transform().find("Close")->getComponent<Button>()->press());
        frame();
    }

    TypeRegistry registry;
    World world{registry};
    std::shared_ptr<HouseAds> ads = std::make_shared<HouseAds>();
};

TEST_F(HouseAdsTest, BannerIsOneMarkedPanelThePlayerCanClose) {
    ads->showBanner(3);
    ads->showBanner(1);
    EXPECT_EQ(ads->banner(), 1);
    frame();
    ASSERT_EQ(count("HouseAd Banner"), 1);
    ObjectRef widget = world.find("HouseAd Banner");
    EXPECT_TRUE(widget->getComponent<Image>());
    EXPECT_EQ(widget->transform().find("Label")->getComponent<Text>()->text, "Ad");

    // A new placement replaces the panel; hiding removes it.
    ads->hideBanner();
    // Hide and show fall between the same two frames; two more are stepped before counting, so a
    // leftover of the old panel would show up as a second one.
    ads->showBanner(0);
    frame();
    frame();
    EXPECT_EQ(count("HouseAd Banner"), 1);
    close(world.find("HouseAd Banner"));
    EXPECT_FALSE(ads->banner());
    frame();
    EXPECT_EQ(count("HouseAd Banner"), 0);
}

TEST_F(HouseAdsTest, ABannerStaysUpAcrossASceneChange) {
    ads->showBanner(2);
    frame();
    // Unloading takes the widget away but not the request; the next frame makes the widget again
    // from the service's state.
    world.unloadScene();
    EXPECT_EQ(count("HouseAd Banner"), 0);
    frame();
    EXPECT_EQ(count("HouseAd Banner"), 1);
}

// A banner asked for on one screen is not drawn on the next one (laid out without room for it),
// though it stays up: back on its own screen it shows again.
TEST_F(HouseAdsTest, ABannerIsDrawnOnlyOnTheScreenThatAskedForIt) {
    // A banner is tied to the scene that is active when it is asked for, so the index is set
    // first.
    world.setActiveScene(1);
    ads->showBanner(1);
    frame();
    EXPECT_EQ(count("HouseAd Banner"), 1);
    world.unloadScene();
    world.setActiveScene(5);  // a screen that asks for no ads
    frame();
    EXPECT_EQ(count("HouseAd Banner"), 0);
    EXPECT_TRUE(ads->showing(world, {1280.0f, 720.0f}).empty());
    EXPECT_EQ(ads->banner(), 1);
    world.setActiveScene(1);
    frame();
    EXPECT_EQ(count("HouseAd Banner"), 1);
    world.setActiveScene(5);
    // The new request ties the banner to scene 5, so it is both drawn and listed there.
    ads->showBanner(3);  // asked for here: drawn here
    frame();
    EXPECT_EQ(count("HouseAd Banner"), 1);
    EXPECT_EQ(ads->showing(world, {1280.0f, 720.0f}).size(), 1u);
}

TEST_F(HouseAdsTest, InterstitialCoversTheScreenUntilClosed) {
    ads->showInterstitial(4);
    frame();
    ASSERT_EQ(count("HouseAd Interstitial"), 1);
    close(world.find("HouseAd Interstitial"));
    EXPECT_FALSE(ads->interstitial());
    frame();
    EXPECT_EQ(count("HouseAd Interstitial"), 0);
}

TEST_F(HouseAdsTest, NativeAndIconAdsSitOnTheirObjectsAndGoWithThem) {
    ObjectRef panel = world.createObject("Panel");
    ObjectRef icon = world.createObject("Icon");
    ads->showNativeAd(panel, 2);
    ads->showIconAd(icon, 5);
    // Same object and placement as the line before: the repeat must not add a second entry, hence
    // the expected size of 1.
    ads->showIconAd(icon, 5);
    frame();
    ASSERT_EQ(ads->nativeAds().size(), 1u);
    ASSERT_EQ(ads->iconAds().size(), 1u);
    EXPECT_TRUE(panel->transform().find("HouseAd Native"));
    EXPECT_TRUE(icon->transform().find("HouseAd Icon"));

    ads->hideNativeAd(2);
    EXPECT_TRUE(ads->nativeAds().empty());
    close(icon->transform().find("HouseAd Icon"));
    EXPECT_TRUE(ads->iconAds().empty());
    frame();
    EXPECT_EQ(count("HouseAd Native") + count("HouseAd Icon"), 0);

    // An ad whose object is gone is dropped.
    ads->showIconAd(icon, 1);
    // The service is not told; it drops the entry by itself in the next frame, with no hide call.
    world.destroyNow(icon);
    frame();
    EXPECT_TRUE(ads->iconAds().empty());
}

TEST_F(HouseAdsTest, RewardedVideoIsAvailableOnceLoaded) {
    EXPECT_FALSE(ads->isRewardedVideoAvailable(2));
    // Loading counts for this placement alone, and one showing uses it up.
    ads->loadRewardedVideo(2);
    EXPECT_TRUE(ads->isRewardedVideoAvailable(2));
    EXPECT_FALSE(ads->isRewardedVideoAvailable(3));
    ads->showRewardedVideo(2);
    EXPECT_FALSE(ads->isRewardedVideoAvailable(2));
}

TEST_F(HouseAdsTest, SwitchedOffItAcceptsEverythingAndShowsNothing) {
    // Runs beside the fixture's service, which is asked for nothing here, so an ad widget found
    // below could only come from this one.
    auto off = std::make_shared<HouseAds>(false);
    world.addSystem(off);
    off->initialise(true);
    off->showBanner(1);
    off->showInterstitial(1);
    off->showIconAd(world.createObject("Icon"), 1);
    off->loadRewardedVideo(1);
    frame();
    EXPECT_FALSE(off->banner());
    EXPECT_FALSE(off->interstitial());
    EXPECT_TRUE(off->iconAds().empty());
    EXPECT_FALSE(off->isRewardedVideoAvailable(1));
    EXPECT_EQ(count("HouseAd Banner") + count("HouseAd Interstitial") + count("HouseAd Icon"), 0);
}

// What a runtime that draws the ads itself reads: each ad up and where it sits on the screen
// asked about, and closing one by what it read. The placeholder widgets are switched off then.
TEST_F(HouseAdsTest, ARuntimeDrawsWhatIsShowingWhereItSitsAndClosesIt) {
    ObjectRef canvas = world.createObject("Canvas");
    canvas->addComponent<Canvas>();
    ObjectRef panel = world.createObject("Panel", canvas);
    RectTransform& rt = *panel->addComponent<RectTransform>();
    // With anchors and pivot at zero the rectangle starts at anchoredPosition, which keeps the
    // expected numbers below simple.
    rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
    rt.anchoredPosition = {10.0f, 20.0f};
    rt.sizeDelta = {200.0f, 100.0f};
    ads->showBanner(3);
    frame();
    ASSERT_EQ(count("HouseAd Banner"), 1);
    ads->setPlaceholderWidgets(false);
    ads->showNativeAd(panel, 2);
    ads->hideBanner();
    ads->showBanner(0);
    ads->showInterstitial(4);
    frame();
    EXPECT_EQ(count("HouseAd Banner") + count("HouseAd Interstitial") + count("HouseAd Native"), 0);

    // Twice the reference screen: reference pixels count double.
    const glm::vec2 screen{2560.0f, 1440.0f};
    using Kind = HouseAds::AdKind;
    std::vector<HouseAds::ShownAd> up = ads->showing(world, screen);
    ASSERT_EQ(up.size(), 3u);
    EXPECT_EQ(up[0].kind, Kind::Native);
    EXPECT_EQ(up[0].on, panel);
    // Position (10, 20) and size 200 by 100, each doubled.
    EXPECT_EQ(up[0].rect, (UiRect{{20.0f, 40.0f}, {400.0f, 200.0f}}));
    EXPECT_EQ(up[1].kind, Kind::Banner);
    EXPECT_EQ(up[1].placement, 0);
    // x is 2560 - 32 - 600 = 1928 and y is 32: in reference pixels, a 300 by 250 card 16 from the
    // top and right edges.
    EXPECT_EQ(up[1].rect, (UiRect{{2560.0f - 32.0f - 600.0f, 32.0f}, {600.0f, 500.0f}})) << "the top right";
    EXPECT_EQ(up[2].kind, Kind::Interstitial);
    EXPECT_EQ(up[2].rect, (UiRect{{0.0f, 0.0f}, screen}));

    ads->showBanner(5);
    // Centred on the bottom edge: x is 640 and y is 1280, for a banner of 640 by 80 reference
    // pixels. It keeps index 1 because the native ad is still listed ahead of it.
    EXPECT_EQ(ads->showing(world, screen)[1].rect, (UiRect{{1280.0f - 640.0f, 1440.0f - 160.0f}, {1280.0f, 160.0f}}))
        << "other placements along the bottom";
    panel->setActive(false);
    EXPECT_EQ(ads->showing(world, screen).size(), 2u) << "an ad on a hidden panel is not drawn";
    panel->setActive(true);

    // Read again because the earlier list has the banner at placement 0, since replaced by 5. The
    // panel had to be active again first, or its ad would be left out of the list and not closed.
    up = ads->showing(world, screen);
    for (const HouseAds::ShownAd& ad : up) ads->close(ad);
    EXPECT_FALSE(ads->banner());
    EXPECT_FALSE(ads->interstitial());
    EXPECT_TRUE(ads->nativeAds().empty());
    EXPECT_TRUE(ads->showing(world, screen).empty());

    auto off = std::make_shared<HouseAds>(false);
    off->showBanner(1);
    EXPECT_TRUE(off->showing(world, screen).empty());
}

TEST_F(HouseAdsTest, StoreLinksAreFixedWebLinksAndAFailingServiceThrows) {
    EXPECT_TRUE(isWebLink(ads->rateUsLink()));
    EXPECT_TRUE(isWebLink(ads->moreAppsLink()));
    ads->setFailing(true);
    EXPECT_THROW(ads->showBanner(1), std::runtime_error);
    EXPECT_THROW(ads->hideBanner(), std::runtime_error);
    EXPECT_THROW(ads->rateUsLink(), std::runtime_error);
    EXPECT_THROW(ads->isRewardedVideoAvailable(1), std::runtime_error);
    // The refused showBanner left no banner behind, and banner() itself still answers while the
    // service is failing.
    EXPECT_FALSE(ads->banner());
    ads->setFailing(false);
    ads->showBanner(1);
    EXPECT_EQ(ads->banner(), 1);
}

}  // namespace

namespace {

using testsupport::contrast;

TEST_F(HouseAdsTest, EveryAdIsACardWithAPictureOfOursALineAndAClearAdMark) {
    ObjectRef panel = world.createObject("Panel");
    panel->addComponent<RectTransform>();
    ObjectRef icon = world.createObject("Icon");
    icon->addComponent<RectTransform>();
    ads->showBanner(4);
    ads->showNativeAd(panel, 3);
    ads->showIconAd(icon, 1);
    frame();
    // Returns void because the ASSERT macros need it; one that fails skips the rest of that card
    // only.
    const auto expectCard = [](const char* name, const ObjectRef& card) {
        ASSERT_TRUE(card) << name;
        const std::string picture = card->transform().find("Picture")->getComponent<Image>()->sprite.name;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(IRONSHIFT_ASSET_DIR) / "sprites" / (picture + ".png")))
            << name << " shows " << picture << ", a picture the game drew";
        const ObjectRef line = card->transform().find("Line");
        // Compared as std::string, since == between two const char pointers would compare
        // addresses.
        if (std::string(name) == "HouseAd Icon") {
            EXPECT_FALSE(line) << "an icon is too small for a line";
        } else {
            ASSERT_TRUE(line) << name;
            const std::string text = line->getComponent<Text>()->text;
            EXPECT_TRUE(text.find("Mission Two") != std::string::npos || text.find("mode") != std::string::npos) << text;
        }
        const ObjectRef mark = card->transform().find("Label");
        EXPECT_EQ(mark->getComponent<Text>()->text, "Ad");
        // The text and the Image behind it sit on the same Label object. Alpha is dropped, and 4.5
        // to 1 is the WCAG AA minimum for normal-size text.
        EXPECT_GE(contrast(glm::vec3(mark->getComponent<Text>()->color), glm::vec3(mark->getComponent<Image>()->color)), 4.5f)
            << name << ": the mark reads clearly";
        EXPECT_TRUE(card->transform().find("Close")->getComponent<Button>()) << name;
    };
    for (const char* name : {"HouseAd Banner", "HouseAd Native", "HouseAd Icon"}) expectCard(name, world.find(name));
    // The banner's card waits under an interstitial, drawn over everything.
    ads->showInterstitial(2);
    frame();
    EXPECT_FALSE(world.find("HouseAd Banner")) << "no banner over the interstitial";
    expectCard("HouseAd Interstitial", world.find("HouseAd Interstitial"));
    // The two campaigns both run; the game's line about mission two is written from its levels.
    EXPECT_NE(HouseAds::cardFor(0).line, HouseAds::cardFor(1).line);
    EXPECT_EQ(HouseAds::cardFor(0).line, "Mission Two: five harder levels with the helicopter and the plane. Win Level 5 to open it.");
    // A negative placement still gets a card, the same one as placement 1. A plain C++ remainder
    // would not do for two campaigns: -1 % 2 is -1, which is no valid index.
    EXPECT_EQ(HouseAds::cardFor(-1).line, HouseAds::cardFor(1).line);
}

}  // namespace
