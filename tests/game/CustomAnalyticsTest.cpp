// The analytics facade: event names, diagnostic lines, the error guard and the consent cache;
// and the store links.
#include "GameFixture.h"

#include "game/services/AGameUtils.h"
#include "game/services/CustomAnalytics.h"
#include "platform/sdk/MailComposer.h"

namespace gametest {

using ironshift::AGameUtils;
using ironshift::CustomAnalytics;
using Names = std::vector<std::string>;

class CustomAnalyticsTest : public GameTest {};

TEST_F(CustomAnalyticsTest, LevelStartedKeepsArgumentsAsGiven) {
    struct Case {
        const char* level;
        const char* levelNo;
        const char* event;
    };
    // The name is level_started_, the level, an underscore and the number, with nothing trimmed or
    // replaced. An empty number still leaves its underscore, so "Play " with "" gives
    // level_started_Play _.
    const Case cases[] = {{"Level", "3", "level_started_Level_3"},
                          {"ModeSelection", " 2", "level_started_ModeSelection_ 2"},
                          {"Selection_Back", "", "level_started_Selection_Back_"},
                          {"Play ", "", "level_started_Play _"}};
    for (const Case& k : cases) CustomAnalytics::logLevelStarted(world, k.level, k.levelNo);
    Names expected;
    for (const Case& k : cases) expected.push_back(k.event);
    EXPECT_EQ(events(), expected);
}

TEST_F(CustomAnalyticsTest, LevelStartedWritesItsThreeLinesAroundTheEvent) {
    CustomAnalytics::logLevelStarted(world, "GP_Success", "4");
    // The lines are compared character by character, including the two spaces after level. The
    // middle line is not the event name: it has no underscore between level_started and the level.
    EXPECT_EQ(world.log().lines(),
              (Names{"level  GP_Success", "Analytics: level_startedGP_Success_4", "Analytics: logLevelStarted:GP_Success:4"}));
}

TEST_F(CustomAnalyticsTest, OtherOperationsReplaceSpacesInTheLevel) {
    CustomAnalytics::logDesignEvent(world, "Shop Open");
    CustomAnalytics::logLevelFailed(world, "Mission One", "3");
    CustomAnalytics::logLevelFailed(world, "City", "Mission One", "3");
    CustomAnalytics::logLevelCompleted(world, "Mission Two", "9");
    CustomAnalytics::logLevelCompleted(world, "City", "Mission Two", "9");
    CustomAnalytics::logLevelStarted(world, "City", "Mission Two", "5");
    CustomAnalytics::logNotificationOpened(world, "Daily");
    // The overloads that take a leading "City" send the same event as those without it; that
    // argument does not become part of the name.
    EXPECT_EQ(events(),
              (Names{"Shop_Open", "level_failed_Mission_One_3", "level_failed_Mission_One_3", "level_completed_Mission_Two_9",
                     "level_completed_Mission_Two_9", "level_started_Mission_Two_5", "Open_Daily"}));
    // Seven calls give nine lines. The extra ones are the line with City, written by the longer
    // logLevelFailed only, and the level line that comes before the notification's event.
    EXPECT_EQ(world.log().lines(), (Names{"Analytics: Shop_Open", "Analytics: level_failed_Mission_One_3",
                                          "Analytics: level_failed_Mission_One_3", "Analytics: logLevelFailed:City:Mission_One:3",
                                          "Analytics: level_completed_Mission_Two_9", "Analytics: level_completed_Mission_Two_9",
                                          "Analytics: level_startedMission_Two_5", "level  Daily", "Analytics: Open_Daily"}));
}

TEST_F(CustomAnalyticsTest, AFailingSdkBecomesOneLogLineAndTheCallerGoesOn) {
    // Takes the place of the fixture's analytics for the rest of this test.
    world.services().provide<Analytics>(std::make_shared<ThrowingAnalytics>());
    EXPECT_NO_THROW(CustomAnalytics::logLevelStarted(world, "Level", "1"));
    // The level line is written before the SDK is called, so it survives. The exception skips the
    // closing logLevelStarted line, and the error line stands in its place.
    EXPECT_EQ(world.log().lines(), (Names{"level  Level", "Analytics: Error in Analytics: analytics backend unreachable"}));

    // No SDK at all is an error of the same kind.
    world.log().clear();
    world.services().remove<Analytics>();
    EXPECT_NO_THROW(CustomAnalytics::logDesignEvent(world, "x"));
    ASSERT_EQ(world.log().lines().size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. The
    // wording after the prefix is left open, and the whole line is printed on failure.
    EXPECT_EQ(world.log().lines()[0].rfind("Analytics: Error in Analytics: ", 0), 0u) << world.log().lines()[0];
}

TEST_F(CustomAnalyticsTest, ConsentValueIsReadUntilAboveOneThenCached) {
    EXPECT_EQ(CustomAnalytics::getConsentValue(world), 0);
    store->setInt("ConsentValue", 1);
    EXPECT_EQ(CustomAnalytics::getConsentValue(world), 1) << "0 and 1 are read again every call";
    store->setInt("ConsentValue", 5);
    EXPECT_EQ(CustomAnalytics::getConsentValue(world), 5);
    store->setInt("ConsentValue", 0);
    // The 5 read just before is now cached, so the 0 in the store is no longer looked at.
    EXPECT_EQ(CustomAnalytics::getConsentValue(world), 5) << "a value above 1 is kept for the run";
    // The cache is static and would outlast this world. Resetting the statics drops it, and the
    // next call reads the stored 0 again.
    registry.resetStatics();
    EXPECT_EQ(CustomAnalytics::getConsentValue(world), 0);
}

TEST_F(CustomAnalyticsTest, StoreLinksOpenTheirFixedPages) {
    AGameUtils::rateUsLink(world);
    AGameUtils::moreAppsLink(world);
    // The list is in call order, and comparing all of it also shows that each call opens exactly
    // one page.
    EXPECT_EQ(links->opened(), (Names{std::string(AGameUtils::kRateUsLink), std::string(AGameUtils::kMoreAppsLink)}));
}

TEST_F(CustomAnalyticsTest, FeedbackMailPassesItsFourStringsInOrder) {
    auto mail = std::make_shared<RecordingMailComposer>();
    // The recorder has to be provided before the call, so that the mail ends up in its list.
    world.services().provide<MailComposer>(mail);
    AGameUtils::SendFeedbackMail(world);
    ASSERT_EQ(mail->mails().size(), 1u);
    // The strings are compared by position, so swapping two different ones fails even though all
    // four are present.
    EXPECT_EQ(mail->mails()[0], (std::array<std::string, 4>{"", std::string(AGameUtils::kApplicationId), "1.0", ""}));
}

}  // namespace gametest
