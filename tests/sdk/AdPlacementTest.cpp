// Where a banner goes: off the screen's gauges (the health bar's fill) and off the other ads' cards,
// as it keeps off controls and labels.
#include <gtest/gtest.h>

#include "platform/PlatformTypes.h"
#include "platform/core/World.h"
#include "platform/sdk/AdPlacement.h"
#include "platform/ui/Image.h"

namespace {

using namespace iron;

bool meets(const UiRect& a, const UiRect& b) {
    const glm::vec2 lo = glm::max(a.position, b.position), hi = glm::min(a.max(), b.max());
    return hi.x > lo.x && hi.y > lo.y;
}

TEST(AdPlacementTest, ABannerKeepsOffGaugesAndOtherAds) {
    TypeRegistry registry;
    registerPlatformTypes(registry);
    World world{registry};
    const glm::vec2 screen{1280.0f, 720.0f};
    const UiRect bottomCentre{{320.0f, 640.0f}, {640.0f, 80.0f}};  // where a bottom banner goes first
    const UiRect topCentre{{320.0f, 0.0f}, {640.0f, 80.0f}};

    ObjectRef fill = world.createObject("Fill");
    fill->addComponent<Image>()->fillMethod = FillMethod::Horizontal;
    fill->getComponent<Image>()->raycastTarget = false;
    const UiRect gauge{{560.0f, 660.0f}, {160.0f, 20.0f}};
    const std::vector<UiElement> hud{{fill, gauge, 1.0f}};
    const UiRect iconAd{{600.0f, 0.0f}, {80.0f, 80.0f}};

    EXPECT_EQ(clearBannerRect({}, screen, 3, std::nullopt), bottomCentre) << "nothing in the way";
    EXPECT_EQ(clearBannerRect(hud, screen, 3, std::nullopt), topCentre) << "the health bar's fill is kept clear";
    const std::optional<UiRect> both = clearBannerRect(hud, screen, 3, std::nullopt, {iconAd});
    ASSERT_TRUE(both);
    EXPECT_FALSE(meets(*both, gauge));
    EXPECT_FALSE(meets(*both, iconAd));
    // A screen's own slot over another ad is not taken either.
    EXPECT_NE(clearBannerRect({}, screen, 3, iconAd, {iconAd}), iconAd);
}

}  // namespace
