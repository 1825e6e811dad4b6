// The house ads' placeholders under real taps: an interstitial over a menu takes the taps meant
// for the menu until the player taps its close box, and a banner closes the same way.
#include <memory>

#include "UiFixture.h"
#include "platform/sdk/HouseAds.h"

namespace uitest {
namespace {

class HouseAdTapTest : public UiTest {
protected:
    HouseAdTapTest() {
        world.addSystem(ads);
        world.input().setScreenSize(kScreen);
    }
    // Taps the middle of `o` as laid out now; the finger is up again a frame later.
    void tapOn(const ObjectRef& o) {
        ASSERT_TRUE(o);
        const UiRect r = layoutOf(o, kScreen);
        ASSERT_GT(r.size.x, 0.0f);
        tap(r.center());
        frame();
    }

    const glm::vec2 kScreen{1280.0f, 720.0f};
    std::shared_ptr<HouseAds> ads = std::make_shared<HouseAds>();
};

TEST_F(HouseAdTapTest, AnInterstitialTakesTheTapsUntilItsCloseBoxIsTapped) {
    ObjectRef play = button("Play", canvas(), {540.0f, 300.0f}, {200.0f, 80.0f});
    ads->showInterstitial(2);
    frame();
    tapOn(play);
    EXPECT_EQ(presses(play), 0) << "the ad covers the menu";
    EXPECT_TRUE(ads->interstitial());

    tapOn(world.find("HouseAd Interstitial")->transform().find("Close"));
    EXPECT_FALSE(ads->interstitial());
    tapOn(play);
    EXPECT_EQ(presses(play), 1);
}

TEST_F(HouseAdTapTest, ABannerClosesFromItsCloseBox) {
    canvas();
    ads->showBanner(0);
    frame();
    ObjectRef banner = world.find("HouseAd Banner");
    ASSERT_TRUE(banner);
    tapOn(banner->transform().find("Close"));
    EXPECT_FALSE(ads->banner());
    EXPECT_FALSE(world.find("HouseAd Banner"));
}

}  // namespace
}  // namespace uitest
