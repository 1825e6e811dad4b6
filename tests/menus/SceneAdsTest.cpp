// The ad facade and the scene ad components: the requests each component makes when its object
// is enabled, disabled or destroyed, with and without a facade, with and without an active native
// or icon ad; the facade's single instance; the store-page buttons; and a failing ad service.
#include "MenusFixture.h"

#include "game/services/NimbrelAds.h"
#include "game/services/SceneAds.h"
#include "game/services/StoreButtons.h"

namespace menutest {

using namespace ironshift;

// Tests build their ad components on an otherwise empty scene with build index 3, then compare the
// exact order of the requests that reach the house ads. Most start a facade first and drop its
// start requests. Components are placed on inactive objects so that enabling, disabling and
// destroying them can each be measured alone. Other tests leave the facade out, make it start late
// or make the service fail.
class SceneAdsTest : public MenusTest {
protected:
    SceneAdsTest() {
        build = [](int) {};
        // Scene-dependent placements are the build index: 3 here.
        load(3);
    }

    // A facade on an object of its own, started.
    NimbrelAds& facade() {
        // The frames run the facade's start, and its requests are dropped so that later
        // comparisons hold only what a component asked for.
        NimbrelAds& f = make<NimbrelAds>("Ads");
        frames();
        newRequests();
        return f;
    }
    // An inactive object carrying T; activating it enables T.
    template <class T>
    T& placed(const std::string& name) {
        // The object is inactive while T is added, so T's enable handler waits for setActive. This
        // lets a test set fields first and measure the requests of enabling on their own.
        ObjectRef o = object(name, false);
        return *o->addComponent<T>();
    }
    // The requests `action` makes.
    template <class F>
    Names during(F&& action) {
        // Reading the list moves the fixture's mark, so requests made before the action are left
        // out.
        newRequests();
        action();
        return newRequests();
    }
    // Showing a banner hides the current one first, so each show is a pair: banner(3) is
    // "hideBanner" and then "showBanner 3". Placement 1 is the big banner at the top left, 0 the
    // one at the top right.
    static Names banner(int placement) { return {"hideBanner", "showBanner " + std::to_string(placement)}; }
    static Names join(std::initializer_list<Names> parts) {
        Names out;
        for (const Names& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
};

TEST_F(SceneAdsTest, FacadeStartsTheSdkLoadsARewardedVideoAndHidesTheBanner) {
    // Consent is set before the first frame because the facade's start reads it when it
    // initialises the SDK.
    make<NimbrelAds>("Ads").userConsent = true;
    frames();
    EXPECT_EQ(newRequests(), (Names{"initialise consent", "loadRewardedVideo 3", "hideBanner"}));
    EXPECT_TRUE(ads->initialised());
    NimbrelAds& f = *NimbrelAds::Instance(world);
    EXPECT_EQ(f.SceneIndex, 3);
    EXPECT_TRUE(f.IsRewardedVideoAvailable());
}

// As a shipped screen loads: its ad components are enabled with the scene, before the screen's
// facade starts and hides whatever banner was up. A banner asked for then is shown once the SDK
// has started; one asked for and hidden again stays hidden.
TEST_F(SceneAdsTest, ABannerAskedForBeforeTheFacadeStartsShowsOnceItHasStarted) {
    make<NimbrelAds>("Ads");
    // This component is enabled at once, while the facade starts only in the frames below. Its
    // banner request therefore comes before the start's own hide.
    make<SelectionSceneAds>("Screen");
    frames();
    EXPECT_EQ(ads->banner(), std::optional<int>(3));
    // The show has to come last; if the start's hide came after it, the screen would be left
    // without a banner.
    EXPECT_EQ(newRequests().back(), "showBanner 3");

    // Loading again clears the scene, so this round also begins with a facade that has not
    // started.
    load(3);
    make<NimbrelAds>("Ads");
    make<LoadingAd>("Loading");  // the big banner at the top left
    frames();
    EXPECT_EQ(ads->banner(), std::optional<int>(1));

    load(3);
    make<NimbrelAds>("Ads");
    make<ShowSmartBanner>("Screen");
    make<PrivacyPolicyAd>("Privacy");
    frames();
    // The second component's hide cancels the banner the first one asked for, so the start has
    // nothing to bring back.
    EXPECT_EQ(ads->banner(), std::nullopt);
}

TEST_F(SceneAdsTest, EachComponentRequestsItsPlacementsOnEnableDisableAndDestroy) {
    facade();
    struct Case {
        const char* what;
        std::function<Component&()> make;
        Names enable, disable, destroy;
    };
    // The order of the first two cases matters. Enabling the first BackToMainMenuAd sets the
    // static isBack, and that is why the second one also asks for an interstitial.
    const std::vector<Case> cases = {
        {"first BackToMainMenuAd", [&]() -> Component& { return placed<BackToMainMenuAd>("Back1"); }, banner(3), {}, {}},
        {"second BackToMainMenuAd",
         [&]() -> Component& { return placed<BackToMainMenuAd>("Back2"); },
         join({{"showInterstitial 3"}, banner(3)}),
         {},
         {}},
        {"SelectionSceneAds",
         [&]() -> Component& { return placed<SelectionSceneAds>("Sel"); },
         join({{"showInterstitial 3"}, banner(3)}),
         {},
         {}},
        {"ShowSmartBanner", [&]() -> Component& { return placed<ShowSmartBanner>("Smart"); }, banner(3), {}, {}},
        {"LoadingAd top left", [&]() -> Component& { return placed<LoadingAd>("Loading"); }, banner(1), {}, {"hideBanner"}},
        {"LoadingAd top right",
         [&]() -> Component& {
             // The position is set before the object is activated, since the enable handler
             // chooses the placement from it: 1 by default, 0 for top right.
             LoadingAd& a = placed<LoadingAd>("LoadingRight");
             a.BigBannerPostion = BannerPostion::TopRight;
             return a;
         },
         banner(0),
         {},
         {"hideBanner"}},
        {"PanelAds",
         [&]() -> Component& { return placed<PanelAds>("Panel"); },
         join({banner(1), {"showInterstitial 3"}}),
         banner(3),
         {}},
        {"PanelAds top right",
         [&]() -> Component& {
             PanelAds& a = placed<PanelAds>("PanelRight");
             a.BigBannerPostion = BannerPostion::TopRight;
             return a;
         },
         join({banner(0), {"showInterstitial 3"}}),
         banner(3),
         {}},
        {"PrivacyPolicyAd", [&]() -> Component& { return placed<PrivacyPolicyAd>("Privacy"); }, {"hideBanner"}, banner(3), {}},
        {"MoreAppsAdIcon",
         [&]() -> Component& {
             // 7 differs from the scene's 3, which shows that this icon takes its placement from
             // its own field and not from the build index.
             MoreAppsAdIcon& a = placed<MoreAppsAdIcon>("MoreIcon");
             a.sceneIndex = 7;
             return a;
         },
         {"showIconAd 7"},
         {"removeIconAd 7"},
         {}},
        {"NimbrelIconAd",
         [&]() -> Component& { return placed<NimbrelIconAd>("Icon"); },
         {"showIconAd 3"},
         {"removeIconAd 3"},
         {}},
        {"NimbrelNativeAd",
         [&]() -> Component& { return placed<NimbrelNativeAd>("Native"); },
         {"showNativeAd 3"},
         {"hideNativeAd 3"},
         {}},
    };
    for (const Case& c : cases) {
        Component& component = c.make();
        // All cases share one facade, so each object is destroyed before the next case. A native
        // or icon ad left up would change what PanelAds and others request.
        ObjectRef o = component.objectRef();
        EXPECT_EQ(during([&] { o->setActive(true); }), c.enable) << c.what << " enabled";
        EXPECT_EQ(during([&] { o->setActive(false); }), c.disable) << c.what << " disabled";
        // Destroyed while inactive: only the destroy handler runs.
        EXPECT_EQ(during([&] { world.destroyNow(o); }), c.destroy) << c.what << " destroyed";
    }
    // PanelAds makes no request when destroyed here, so the log line is the evidence that its
    // destroy handler ran.
    EXPECT_TRUE(logHas("PanelAds OnDisable"));
    EXPECT_TRUE(logHas("PanelAds OnDestroy"));
    EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
}

TEST_F(SceneAdsTest, PanelAdsLeavesTheBigBannerOutWhileANativeAdIsUpAndStepsTheIconAd) {
    facade();
    placed<NimbrelNativeAd>("Native").object().setActive(true);
    placed<NimbrelIconAd>("Icon").object().setActive(true);
    ObjectRef panel = placed<PanelAds>("Panel").objectRef();
    // With a native ad up, the hide and show pair of the big banner is missing; the icon ad is
    // removed and the interstitial is still asked for.
    EXPECT_EQ(during([&] { panel->setActive(true); }), (Names{"removeIconAd 3", "showInterstitial 3"}));
    EXPECT_EQ(during([&] { panel->setActive(false); }), join({banner(3), {"showIconAd 3"}}));
    panel->setActive(true);
    // The panel is still enabled, so its disable step runs first and brings the icon ad back, and
    // the destroy step then removes it again.
    EXPECT_EQ(during([&] { world.destroyNow(panel); }), join({banner(3), {"showIconAd 3"}, {"removeIconAd 3"}}))
        << "destroyed while shown: disabled first, then the destroy step";

    // With the native ad gone the big banner comes back.
    world.destroyNow(world.findByPath("/Native"));
    ObjectRef again = placed<PanelAds>("Panel2").objectRef();
    // The icon ad is already gone, yet the panel asks for its removal again: the request depends
    // on the icon component being there, not on its ad being shown.
    EXPECT_EQ(during([&] { again->setActive(true); }), join({{"removeIconAd 3"}, banner(1), {"showInterstitial 3"}}));
}

TEST_F(SceneAdsTest, LoadingAdAndPrivacyPanelStepTheIconAd) {
    facade();
    placed<NimbrelIconAd>("Icon").object().setActive(true);
    ObjectRef loading = placed<LoadingAd>("Loading").objectRef();
    // LoadingAd changes the banner before it removes the icon ad, while PanelAds removes the icon
    // ad first. The comparison is exact, so swapping these steps fails the test.
    EXPECT_EQ(during([&] { loading->setActive(true); }), join({banner(1), {"removeIconAd 3"}}));
    ObjectRef privacy = placed<PrivacyPolicyAd>("Privacy").objectRef();
    EXPECT_EQ(during([&] { privacy->setActive(true); }), (Names{"hideBanner", "removeIconAd 3"}));
    EXPECT_EQ(during([&] { privacy->setActive(false); }), join({banner(3), {"showIconAd 3"}}));
}

TEST_F(SceneAdsTest, WithoutAFacadeIconAndNativeAdsOnlyLogAndTheOthersStopAtTheirFirstRequest) {
    for (const char* type : {"MoreAppsAdIcon", "NimbrelIconAd", "NimbrelNativeAd"}) {
        ObjectRef o = object(type, false);
        // The component is added by its registered name, so one loop can cover several types.
        o->addComponent(*registry.find(type));
        o->setActive(true);
        o->setActive(false);
        EXPECT_TRUE(logHas(std::string(type) + " OnEnable")) << type;
        EXPECT_TRUE(logHas(std::string(type) + " OnDisable")) << type;
    }
    EXPECT_TRUE(logWith("MissingReference").empty());

    for (const char* type :
         {"BackToMainMenuAd", "SelectionSceneAds", "ShowSmartBanner", "LoadingAd", "PanelAds", "PrivacyPolicyAd"}) {
        ObjectRef o = object(type, false);
        o->addComponent(*registry.find(type));
        o->setActive(true);
        // A single line per component means that it stopped at its first use of the missing facade
        // and did not go on to its other requests.
        EXPECT_EQ(logWith(std::string("MissingReference in ") + type + ".onEnable").size(), 1u) << type;
    }
    EXPECT_FALSE(BackToMainMenuAd::isBack) << "stopped before it was set";
    EXPECT_TRUE(newRequests().empty());
}

TEST_F(SceneAdsTest, OneFacadeAtATime) {
    NimbrelAds& first = facade();
    // Held as an ObjectRef and not as a component reference, because the object is destroyed
    // during the frames below and the ref must then test false.
    ObjectRef second = make<NimbrelAds>("Ads2").objectRef();
    frames();
    EXPECT_FALSE(second) << "a second facade removes its own object";
    EXPECT_EQ(NimbrelAds::Instance(world).get(), &first);

    // Once the facade is gone the accessor finds none, or the next one in the scene.
    world.destroyNow(first.objectRef());
    EXPECT_FALSE(NimbrelAds::Instance(world));
    ObjectRef late = object("Late", false);
    NimbrelAds& third = *late->addComponent<NimbrelAds>();
    // The stored instance is emptied before the late facade is activated, so no earlier one can
    // answer for it.
    NimbrelAds::_instance = {};
    late->setActive(true);
    EXPECT_EQ(NimbrelAds::Instance(world).get(), &third);
}

TEST_F(SceneAdsTest, StorePageButtonsOpenTheSdkLinksWithoutEventOrSound) {
    facade();
    ObjectRef rate = object("RateButton");
    rate->addComponent<Button>();
    rate->addComponent<RateUS>();
    ObjectRef more = object("MoreButton");
    more->addComponent<Button>();
    more->addComponent<MoreGames>();
    // Nothing here connects the two components to their buttons; they do it themselves, and these
    // frames must run before the presses.
    frames();
    newEvents();
    ASSERT_TRUE(rate->getComponent<Button>()->press());
    ASSERT_TRUE(more->getComponent<Button>()->press());
    EXPECT_EQ(links->opened(), (Names{HouseAds::kRateUsLink, HouseAds::kMoreAppsLink}));
    EXPECT_TRUE(newEvents().empty());
    EXPECT_TRUE(logHas("RateUs"));
    EXPECT_TRUE(logHas("MoreApps"));
}

TEST_F(SceneAdsTest, AFailingAdServiceWritesOneErrorLinePerOperationAndTheGameGoesOn) {
    ads->setFailing(true);
    make<NimbrelAds>("Ads");
    frames();
    // The start makes several requests, but one guard surrounds them all, so the first failure
    // ends it with a single line.
    ASSERT_EQ(world.log().errors().size(), 1u) << "the start's one guard";
    EXPECT_NE(world.log().errors()[0].find("the ad service is unavailable"), std::string::npos);

    // Inactive until the facade has started, so that the errors of both components can be counted
    // on top of the start's one.
    ObjectRef screen = object("Screen", false);
    screen->addComponent<SelectionSceneAds>();
    screen->addComponent<BackToMainMenuAd>();
    ObjectRef rate = object("RateButton");
    rate->addComponent<Button>();
    rate->addComponent<RateUS>();
    frames();
    screen->setActive(true);
    // Interstitial and banner of the selection ads, then the banner of the main-menu ad, which
    // carried on to its last step.
    EXPECT_EQ(world.log().errors().size(), 4u);
    // A failing service differs from a missing facade: the guard takes the error, so the enable
    // handler goes on and sets the flag.
    EXPECT_TRUE(BackToMainMenuAd::isBack);
    ASSERT_TRUE(rate->getComponent<Button>()->press());
    EXPECT_EQ(world.log().errors().size(), 5u);
    EXPECT_TRUE(links->opened().empty());
    EXPECT_TRUE(logWith("MissingReference").empty());
    frames(10);

    // The availability query is not guarded: the caller sees the error.
    EXPECT_THROW(NimbrelAds::Instance(world)->IsRewardedVideoAvailable(), std::runtime_error);
}

// Every guarded operation, each against a failing service: one error line naming the failure,
// then the next operation runs as if nothing had happened.
TEST_F(SceneAdsTest, EveryGuardedOperationWritesOneErrorLineWhenTheServiceFails) {
    // The facade starts while the service still works, so each failure below belongs to the
    // operation that was called.
    NimbrelAds& f = facade();
    ObjectRef icon = object("Icon");
    // The lambdas hold the facade and the icon object by reference; both stay alive until the loop
    // is done.
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"ShowSmartBanner", [&] { f.ShowSmartBanner(); }},
        {"ShowBigBannerTopLeft", [&] { f.ShowBigBannerTopLeft(); }},
        {"ShowBigBannerTopRight", [&] { f.ShowBigBannerTopRight(); }},
        {"HideBanner", [&] { f.HideBanner(); }},
        {"ShowInterstitial", [&] { f.ShowInterstitial(); }},
        {"ShowNativeAd", [&] { f.ShowNativeAd(icon); }},
        {"HideNativeAd", [&] { f.HideNativeAd(); }},
        {"ShowAdIcon", [&] { f.ShowAdIcon(icon); }},
        {"HideAdIcon", [&] { f.HideAdIcon(icon); }},
        {"MoreAppsShowAdIcon", [&] { f.MoreAppsShowAdIcon(icon, 7); }},
        {"MoreAppsHideAdIcon", [&] { f.MoreAppsHideAdIcon(icon, 7); }},
        {"RateUs", [&] { f.RateUs(); }},
        {"MoreApps", [&] { f.MoreApps(); }},
        {"ShowRewardedVideo", [&] { f.ShowRewardedVideo(); }},
        {"LoadRewardedVideo", [&] { f.LoadRewardedVideo(); }},
        {"start", [&] { f.onStart(); }},
    };
    ads->setFailing(true);
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        // Cleared for each operation, so the count of 1 covers this operation alone.
        world.log().clear();
        EXPECT_NO_THROW(operation());
        ASSERT_EQ(world.log().errors().size(), 1u);
        EXPECT_NE(world.log().errors()[0].find("the ad service is unavailable"), std::string::npos);
    }
    EXPECT_TRUE(links->opened().empty());
    // A failed operation leaves no request behind, and the start's own requests were dropped when
    // the facade was made.
    EXPECT_TRUE(newRequests().empty());

    // Back again, the same facade works.
    ads->setFailing(false);
    world.log().clear();
    f.ShowSmartBanner();
    // The smart banner uses the scene's index, 3, and the failed attempts before it do not stop it
    // from showing.
    EXPECT_EQ(ads->banner(), 3);
    EXPECT_TRUE(world.log().errors().empty());
}

}  // namespace menutest
