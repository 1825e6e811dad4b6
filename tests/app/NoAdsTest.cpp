// --no-ads: the house ads are built switched off, so the menus make every ad request as usual and
// nothing is shown or kept.

#include <gtest/gtest.h>

#include <sstream>

#include "game/GameTypes.h"
#include "platform/app/run/CommandLine.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/sdk/HouseAds.h"
#include "platform/ui/Button.h"

namespace {

using namespace iron;

// Follows a command-line flag from its parsing to a built world, then presses the main menu's play
// button and checks the scene, the ads and the log. parse puts the program name first, as argv[0],
// and discards what the parser prints; the optional it returns must be checked before use.
std::optional<AppOptions> parse(std::vector<const char*> argv) {
    argv.insert(argv.begin(), "ironshift");
    std::ostringstream out, err;
    return parseCommandLine(static_cast<int>(argv.size()), argv.data(), IRONSHIFT_ASSET_DIR, out, err).options;
}

TEST(NoAds, TheFlagBuildsTheHouseAdsSwitchedOffAndTheMenusPlayOn) {
    const std::optional<AppOptions> shown = parse({"--headless"});
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->ads);
    const std::optional<AppOptions> none = parse({"--headless", "--no-ads"});
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->ads);

    WorldConfig config = worldConfigFor(*none, {}, ironshift::registerGameTypes);
    config.logToStderr = false;
    WorldBuilder built(config);
    ASSERT_TRUE(built.houseAds());
    EXPECT_FALSE(built.houseAds()->showsAds());
    World& world = built.world();
    ASSERT_TRUE(built.loadScene("MainMenu3"));
    built.runFrames(2);
    ASSERT_TRUE(world.findByPath("/Canvas/play")->getComponent<Button>()->press());
    built.runFrames(2);
    EXPECT_EQ(world.activeSceneName(), "ModeSelection");
    EXPECT_FALSE(world.find("HouseAd Interstitial")) << "the mode selection's interstitial is not shown";
    EXPECT_FALSE(built.houseAds()->interstitial());
    EXPECT_TRUE(built.houseAds()->requests().empty());
    // The message calls front() only when the check fails, since gtest skips the streamed part
    // otherwise, so an empty error list is not asked for its first entry.
    EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
}

}  // namespace
