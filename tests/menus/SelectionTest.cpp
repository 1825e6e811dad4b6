// Mode selection, level selection and the two mission lists: what each button stores, sends and
// loads, the normalised unlock counters and the unlock display, and the loading bar.
#include "MenusFixture.h"

#include "game/menus/LevelSelection_KR38.h"
#include "game/menus/MissionLevelList.h"
#include "game/menus/MissionOneSelection_KR38.h"
#include "game/menus/MissionTwoSelection_KR38.h"
#include "game/menus/ModeSelection.h"
#include "game/state/GlobalScripts.h"

namespace menutest {

using ironshift::GlobalScripts;
using ironshift::LevelSelection_KR38;
using ironshift::MissionLevelList;
using ironshift::MissionOneSelection_KR38;
using ironshift::MissionTwoSelection_KR38;
using ironshift::ModeSelection;

// Scene numbers in the order the player meets them: modes, levels, then the two mission lists,
// with the level scene behind every level button. The tests hand these numbers to open() and
// compare them with the loads that come back. The screen before the modes has no constant here, so
// the back tests write it as plain 1.
constexpr int kModes = 2, kLevels = 3, kMissionOne = 4, kMissionTwo = 5, kLevelScene = 6;

// Stands in for the scenes: loading a number runs the build callback, which makes just the objects
// that screen needs, and each test then presses handlers and reads the store, events, clicks and
// requested loads. The level scene has no branch because the tests only check that it is asked
// for.
class SelectionTest : public MenusTest {
protected:
    SelectionTest() {
        build = [this](int index) {
            if (index == kModes) screen<ModeSelection>("Modes").buttonSound = AudioClip{"click"};
            if (index == kLevels) {
                LevelSelection_KR38& s = screen<LevelSelection_KR38>("Levels");
                s.buttonSound = AudioClip{"click"};
                // The panel starts hidden and the three objects below start shown, so the mission
                // entry test can see all four flip.
                s.loading = object("loading", false);
                s.bg = object("bg");
                s.scroll = object("scroll");
                s.btns = object("btns");
                s.levelsContent = {entry("Mission1"), entry("Mission2"), entry("Mission3")};
            }
            if (index == kMissionOne) makeList<MissionOneSelection_KR38>();
            if (index == kMissionTwo) makeList<MissionTwoSelection_KR38>();
        };
    }

    template <class T>
    void makeList() {
        // Both lists get the same object name, so list() finds whichever one is open through their
        // common base type.
        T& list = screen<T>("List");
        list.buttonSound = AudioClip{"click"};
        list.loading = object("loading", false);
        list.loadingSlider = object("bar")->addComponent<Slider>();
        list.loadingText = object("percent")->addComponent<Text>();
        // Six entries although the counter stops at 5: the last one shows that a stored 6 does not
        // open a sixth level.
        for (int i = 1; i <= 6; ++i) list.levelsContent.push_back(entry("Level" + std::to_string(i)));
    }

    // Loads a screen and runs its first frame.
    void open(int index) {
        // The first frame runs before the queues are read. The results of newLoads() and
        // newEvents() are dropped on purpose: the tests compare whole lists, so anything left from
        // opening the screen would show up beside what the button sent.
        load(index);
        frames();
        newLoads();
        newEvents();
    }
    // Looked up on every call, because each load builds a new list and a reference kept from the
    // screen before would be out of date.
    MissionLevelList& list() { return *world.findByPath("/List")->getComponent<MissionLevelList>(); }
    std::string percent() { return list().loadingText->text; }
    std::vector<bool> openLevels() { return openEntries(list().levelsContent); }
};

TEST_F(SelectionTest, ModeButtonStoresTheModeBeforeTheSceneChanges) {
    store->setInt("LevelOpen", 2);
    open(kModes);
    EXPECT_TRUE(logHas("Levlssss2"));
    ModeSelection& modes = *world.findByPath("/Modes")->getComponent<ModeSelection>();
    ASSERT_TRUE(call(modes, "Mode_Selection", 2));
    // Read before the next frame runs, while the load has not yet been seen: the next scene can
    // count on the stored mode.
    EXPECT_EQ(store->getInt("LevelNum"), 2);
    EXPECT_EQ(newEvents(), Names{"level_started_ModeSelection_ 2"});
    EXPECT_EQ(clicks(modes), 1);
    frames();
    EXPECT_EQ(newLoads(), std::vector<int>{kLevels});

    // Back keeps the chosen mode.
    open(kModes);
    call(*world.findByPath("/Modes")->getComponent<ModeSelection>(), "OnBtnBack");
    frames();
    EXPECT_EQ(newEvents(), Names{"level_started_Selection_Back_"});
    EXPECT_EQ(newLoads(), std::vector<int>{1});
    EXPECT_EQ(store->getInt("LevelNum"), 2);
}

TEST_F(SelectionTest, LevelSelectionNormalisesAndShowsTheOpenMissions) {
    struct Case {
        int stored;  // -1: absent
        int normalised;
        std::vector<bool> shown;
    };
    // The absent case has to come first, since the store keeps its value from one round to the
    // next. A missing counter becomes 1 and a stored 3 is cut to 2, so the third mission stays
    // hidden in every case.
    for (const Case& c : {Case{-1, 1, {true, false, false}}, Case{1, 1, {true, false, false}}, Case{2, 2, {true, true, false}},
                          Case{3, 2, {true, true, false}}}) {
        if (c.stored >= 0) store->setInt("LevelOpen", c.stored);
        // Without this the lines of earlier rounds would still be there and the exact comparison
        // of the "Levlssss" lines would fail.
        world.log().clear();
        open(kLevels);
        EXPECT_EQ(store->getInt("LevelOpen"), c.normalised) << c.stored;
        // The line carries the counter as it was read, before it is normalised: an absent one
        // gives 0 and a stored 3 gives 3, although 1 and 2 are what the store then holds.
        EXPECT_EQ(logWith("Levlssss"), Names{"Levlssss" + std::to_string(std::max(c.stored, 0))});
        EXPECT_TRUE(logHas(std::to_string(c.normalised)));
        EXPECT_EQ(openEntries(world.findByPath("/Levels")->getComponent<LevelSelection_KR38>()->levelsContent), c.shown) << c.stored;
    }
}

TEST_F(SelectionTest, MissionEntryShowsTheLoadingPanelAndLoadsItsListByName) {
    open(kLevels);
    LevelSelection_KR38& levels = *world.findByPath("/Levels")->getComponent<LevelSelection_KR38>();
    ASSERT_TRUE(call(levels, "ChangeScene", std::string("MissionTwoLevels")));
    EXPECT_EQ(newEvents(), Names{"level_started_Level_Selection_ MissionTwoLevels"});
    EXPECT_EQ(clicks(levels), 1);
    EXPECT_TRUE(world.findByPath("/loading")->activeSelf());
    EXPECT_FALSE(world.findByPath("/bg")->activeSelf());
    EXPECT_FALSE(world.findByPath("/scroll")->activeSelf());
    EXPECT_FALSE(world.findByPath("/btns")->activeSelf());
    EXPECT_EQ(LevelSelection_KR38::levelLoaded, "MissionTwoLevels");
    frames();
    // The button passed a name, and the load arrives as the number of that scene.
    EXPECT_EQ(newLoads(), std::vector<int>{kMissionTwo});

    open(kLevels);
    call(*world.findByPath("/Levels")->getComponent<LevelSelection_KR38>(), "OnBtnBack");
    frames();
    EXPECT_EQ(newEvents(), Names{"level_started_Selection_Back_"});
    EXPECT_EQ(newLoads(), std::vector<int>{kModes});
}

TEST_F(SelectionTest, MissionListsNormaliseTheirCounterAndShowTheOpenLevels) {
    struct Case {
        int scene;
        const char* key;
        int stored;  // -1: absent
        int normalised;
        const char* line;
    };
    // For each key the absent case stands before any case that stores it. The log line shows the
    // raw counter, so 6 is logged while 5 is stored.
    for (const Case& c : {Case{kMissionOne, "Tank1", -1, 1, "Open Tanks1 Level: 0"}, Case{kMissionOne, "Tank1", 3, 3, "Open Tanks1 Level: 3"},
                          Case{kMissionOne, "Tank1", 6, 5, "Open Tanks1 Level: 6"}, Case{kMissionTwo, "Tank2", -1, 1, "Open Truck2 Level: 0"},
                          Case{kMissionTwo, "Tank2", 6, 5, "Open Truck2 Level: 6"}}) {
        if (c.stored >= 0) store->setInt(c.key, c.stored);
        open(c.scene);
        EXPECT_EQ(store->getInt(c.key), c.normalised) << c.key << " " << c.stored;
        EXPECT_TRUE(logHas(c.line)) << c.line;
        std::vector<bool> shown(6, false);
        // A counter of n opens the first n entries: 3 gives three shown and three hidden.
        std::fill_n(shown.begin(), c.normalised, true);
        EXPECT_EQ(openLevels(), shown) << c.key << " " << c.stored;
        EXPECT_FALSE(world.findByPath("/loading")->activeSelf()) << "hidden until a level is pressed";
    }
}

TEST_F(SelectionTest, EveryLevelButtonSetsItsIndexAndShowsTheLoadingPanelAtOnce) {
    const char* handlers[] = {"OnBtnLevel1", "OnBtnLevel2", "OnBtnLevel3", "OnBtnLevel4", "OnBtnLevel5", "OnBtnLevel6"};
    const int missionOne[] = {0, 1, 2, 3, 4, 5};
    // The second mission goes on where the first five levels end, so its OnBtnLevel4 gives 8.
    const int missionTwo[] = {5, 6, 7, 8, 9, 5};
    for (int scene : {kMissionOne, kMissionTwo}) {
        for (int b = 0; b < 6; ++b) {
            open(scene);
            // Handlers are called by name, so they run even where the entry itself is not open.
            ASSERT_TRUE(call(list(), handlers[b]));
            const int expected = (scene == kMissionOne ? missionOne : missionTwo)[b];
            EXPECT_EQ(GlobalScripts::CurrLevelIndex, expected) << scene << " " << handlers[b];
            EXPECT_EQ(newEvents(), Names{"level_started_Level_" + std::to_string(expected)});
            EXPECT_TRUE(world.findByPath("/loading")->activeSelf());
            EXPECT_TRUE(field<bool>(list(), "loadCheck"));
            EXPECT_EQ(clicks(list()), 1);
        }
    }
}

TEST_F(SelectionTest, LoadingBarFillsAtThirteenPointsASecondAndTheLevelLoadsTenSecondsLater) {
    open(kMissionOne);
    list().OnBtnLevel3();
    frames();
    EXPECT_EQ(percent(), "<size=35>0%</size>");
    // Sixty frames since the press are one second, hence 13 %; the next second makes 26 %.
    frames(59);
    EXPECT_EQ(percent(), "<size=35>13%</size>");
    seconds(1.0);
    EXPECT_EQ(percent(), "<size=35>26%</size>");
    // Full after about 7.7 s, and it stays there.
    seconds(6.0);
    EXPECT_EQ(percent(), "<size=35>100%</size>");
    EXPECT_FLOAT_EQ(list().loadingSlider->value, 1.0f);
    EXPECT_TRUE(newLoads().empty());
    // The press was at the end of frame 0's input phase; the load is due 10 s of game time later.
    seconds(10.0 - world.time().time - 1.5 * kFrame);
    EXPECT_TRUE(newLoads().empty());
    frames(2);
    EXPECT_EQ(newLoads(), std::vector<int>{kLevelScene});
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 2);
}

TEST_F(SelectionTest, LoadingWaitsForGameTime) {
    open(kMissionTwo);
    list().OnBtnLevel1();
    world.time().timeScale = 0.0f;
    // At 60 frames a second this is 15 s, longer than the ten-second wait, yet with the time scale
    // at 0 neither the bar nor the load moves on.
    frames(900);
    EXPECT_TRUE(newLoads().empty());
    EXPECT_EQ(percent(), "<size=35>0%</size>");
}

TEST_F(SelectionTest, ASecondLevelPressTheFirstLoadTakesTheIndexSetLast) {
    open(kMissionTwo);
    list().OnBtnLevel1();
    seconds(3.0);
    list().OnBtnLevel4();
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(newEvents(), (Names{"level_started_Level_5", "level_started_Level_8"}));
    // 3 s and 7 s make the ten seconds of the first press. The second press does not restart the
    // wait, and its own ten seconds would end only at 13 s.
    seconds(7.0 + 2 * kFrame);
    EXPECT_EQ(newLoads(), std::vector<int>{kLevelScene});
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 8);
}

// Back from either mission list lands on the level selection; the back key (Escape, a phone's
// back key) does on every screen what its Back button does.
TEST_F(SelectionTest, BackAndTheBackKeyLeaveEachScreenForTheOneBeforeIt) {
    struct Case {
        int screen;
        const char* event;
        int lands;
    };
    const Case cases[] = {
        {kModes, "level_started_Selection_Back_", 1},
        {kLevels, "level_started_Selection_Back_", kModes},
        {kMissionOne, "level_started_Mission_Selection_Back_", kLevels},
        {kMissionTwo, "level_started_Mission_Selection_Back_", kLevels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        open(c.screen);
        world.input().tapKey(Key::Escape);
        frames();
        EXPECT_EQ(newEvents(), Names{c.event});
        EXPECT_EQ(newLoads(), std::vector<int>{c.lands});
    }
    open(kMissionTwo);
    list().OnBtnBack();
    frames();
    EXPECT_EQ(newLoads(), std::vector<int>{kLevels});

    // While a level loads the list stays: the key does not cancel the load under way.
    open(kMissionOne);
    list().OnBtnLevel1();
    // Pressed in the same frame as the pending load, which is still about ten seconds away, so any
    // load seen here could only come from the back key.
    world.input().tapKey(Key::Escape);
    frames();
    EXPECT_TRUE(newLoads().empty());
}

TEST_F(SelectionTest, PercentIsRoundedToAWholeNumber) {
    // 0.126 tells rounding from cutting off: 12.6 gives 13, not 12, while 0.4 goes down to 0.
    for (const auto& [value, text] : std::vector<std::pair<float, const char*>>{
             {0.0f, "<size=35>0%</size>"}, {0.004f, "<size=35>0%</size>"}, {0.126f, "<size=35>13%</size>"}, {1.0f, "<size=35>100%</size>"}}) {
        EXPECT_EQ(MissionLevelList::percentText(value), text) << value;
    }
}

}  // namespace menutest
