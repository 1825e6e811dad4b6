// The main menu: each button's event, click and effect, the exit confirmation's two states and
// quitting, time running again on arrival, the privacy panel and the way back to the launch scene.
#include "MenusFixture.h"

#include "game/menus/MainMenu_KR38.h"
#include "game/menus/MiniGameIndex.h"
#include "game/menus/privacypolicy.h"
#include "game/services/AGameUtils.h"

namespace menutest {

using ironshift::AGameUtils;
using ironshift::MainMenu_KR38;
using ironshift::MiniGameIndex;
using ironshift::privacypolicy;

// The menu is made in code as scene 1, with its fields pointing at plain objects whose active
// flags the tests read back. The constructor loads it, runs its first frames and drops the loads
// and events this caused, so each test sees only what it triggers itself. Tests call the handlers
// or tap the back key, then compare events, clicks, links, scene loads and shown objects. A
// handler that changes scene takes the menu away, so scene 1 must be loaded again before the next
// one.
class MainMenuTest : public MenusTest {
protected:
    MainMenuTest() {
        build = [this](int index) {
            // Any other index gives a scene without a menu, which is enough for a load to be
            // recorded.
            if (index != 1) return;
            MainMenu_KR38& m = screen<MainMenu_KR38>("Menu");
            m.dialogexit = object("dialogexit", false);
            m.play = object("play");
            m.feedback = object("feedback");
            m.exitbt = object("exitbt");
            m.miniadicon = object("miniadicon");
            // The menu gets no reference to this object; it is here so that the tests can see it
            // stay shown when the confirmation opens.
            object("moreapps");
            // The name must match the clip that clicks() counts in the fixture.
            m.buttonSound = AudioClip{"click"};
        };
        load(1);
        frames();
        newLoads();
        newEvents();
    }
    // Looked up on each call because every load builds a new menu; a reference kept across a load
    // would dangle.
    MainMenu_KR38& menu() { return *world.findByPath("/Menu")->getComponent<MainMenu_KR38>(); }
    std::vector<bool> menuShown() { return shownFlags({"play", "feedback", "exitbt", "miniadicon", "moreapps", "dialogexit"}); }
    std::vector<bool> shownFlags(std::initializer_list<const char*> names) {
        std::vector<bool> out;
        for (const char* n : names) out.push_back(world.findByPath(std::string("/") + n)->activeSelf());
        return out;
    }
};

TEST_F(MainMenuTest, EachButtonSendsItsEventClicksAndActs) {
    struct Case {
        const char* handler;
        const char* event;
        std::vector<int> loads;
        Names links;
    };
    const Case cases[] = {
        {"Play", "level_started_Play _", {2}, {}},
        {"MoreApps", "level_started_More _", {}, {std::string(AGameUtils::kMoreAppsLink)}},
        {"FeedBack", "level_started_Rate _", {}, {std::string(AGameUtils::kRateUsLink)}},
        {"Exit", "level_started_Exit _", {}, {}},
        {"ButtonNo", "level_started_Exit_No _", {}, {}},
        {"ButtonYes", "level_started_Exit_Yes _", {}, {}},
    };
    for (const Case& c : cases) {
        // The click and link counts only grow, so each case compares with the count taken just
        // before its call.
        const int clicksBefore = clicks(menu());
        const std::size_t linksBefore = links->opened().size();
        ASSERT_TRUE(call(menu(), c.handler)) << c.handler;
        EXPECT_EQ(newEvents(), Names{c.event}) << c.handler;
        EXPECT_EQ(clicks(menu()) - clicksBefore, 1) << c.handler;
        EXPECT_EQ(Names(links->opened().begin() + static_cast<std::ptrdiff_t>(linksBefore), links->opened().end()), c.links) << c.handler;
        // The scene change happens during a frame and replaces the menu with its audio source, so
        // the event and click are checked before this point. For Play, scene 2 is recorded, then
        // the menu is rebuilt and what that adds is dropped.
        if (!c.loads.empty()) {
            frames();
            EXPECT_EQ(newLoads(), c.loads) << c.handler;
            load(1);
            frames();
            newLoads();
            newEvents();
        }
    }
    EXPECT_TRUE(world.quitRequested()) << "yes quits the game";
}

TEST_F(MainMenuTest, ExitConfirmationOpensAndClosesAgainAndAgain) {
    EXPECT_EQ(menuShown(), (std::vector<bool>{true, true, true, true, true, false}));
    // The second round catches a state that opens or closes properly only once.
    for (int round = 0; round < 2; ++round) {
        menu().Exit();
        EXPECT_EQ(menuShown(), (std::vector<bool>{false, false, false, false, true, true})) << "the developer's page stays";
        // Store pages work with the confirmation open and never leave the menu.
        menu().MoreApps();
        menu().FeedBack();
        EXPECT_EQ(menuShown(), (std::vector<bool>{false, false, false, false, true, true}));
        menu().ButtonNo();
        EXPECT_EQ(menuShown(), (std::vector<bool>{true, true, true, true, true, false}));
    }
    // A scene change would be carried out in these frames, so an empty list afterwards means none
    // was asked for.
    frames();
    EXPECT_TRUE(newLoads().empty());
    EXPECT_FALSE(world.quitRequested());

    // The back key (Escape, a phone's back key) opens the confirmation, and a second press closes it.
    newEvents();
    world.input().tapKey(Key::Escape);
    frames();
    EXPECT_EQ(menuShown(), (std::vector<bool>{false, false, false, false, true, true}));
    world.input().tapKey(Key::Escape);
    frames();
    EXPECT_EQ(menuShown(), (std::vector<bool>{true, true, true, true, true, false}));
    // The back key leaves the same events as the Exit and No buttons.
    EXPECT_EQ(newEvents(), (Names{"level_started_Exit _", "level_started_Exit_No _"}));
    EXPECT_TRUE(newLoads().empty());
    EXPECT_FALSE(world.quitRequested());
}

TEST_F(MainMenuTest, TimeRunsAgainBeforeAnythingOnTheMenuStarts) {
    world.time().timeScale = 0.0f;
    // No frame runs between this load and the check, so a reset made in a first update would come
    // too late.
    load(1);
    EXPECT_EQ(world.time().timeScale, 1.0f) << "set when the menu is loaded, before the first frame";
}

TEST_F(MainMenuTest, PrivacyPanelOpensAndCloses) {
    privacypolicy& p = *object("Privacy")->addComponent<privacypolicy>();
    p.scrollview = object("scrollview", false);
    p.crossbt = object("crossbt", false);
    p.privacyButton = object("privacyButton");
    const auto panel = [&] { return shownFlags({"scrollview", "crossbt", "privacyButton"}); };

    // Closing a closed panel, and opening an open one below, changes nothing: the handlers set the
    // state and do not toggle it.
    p.OnExitButtonClicked();
    EXPECT_EQ(panel(), (std::vector<bool>{false, false, true}));
    p.OnPrivacyButtonClicked();
    p.OnPrivacyButtonClicked();
    EXPECT_EQ(panel(), (std::vector<bool>{true, true, false}));
    p.OnExitButtonClicked();
    EXPECT_EQ(panel(), (std::vector<bool>{false, false, true}));
}

TEST_F(MainMenuTest, MiniGameIndexGoesBackToTheLaunchScene) {
    object("MiniGames")->addComponent<MiniGameIndex>()->LoadScene();
    frames();
    EXPECT_EQ(newLoads(), std::vector<int>{0});
}

}  // namespace menutest
