// Saved progress: the list screens' normalisation and the unlock rule of a won level.
#include "GameFixture.h"

#include <map>
#include <optional>

#include "game/menus/Progress.h"

namespace gametest {

using ironshift::Progress;

// The rules are plain functions over a settings store, so no scene is built. Each test fills the
// store, applies a win or a list screen's normalisation, and reads the keys back. A win may leave
// a value above what a list can show, and normalisation later brings it into range and saves it.
class ProgressTest : public GameTest {
protected:
    // Stores the given keys (nullopt leaves a key absent), wins level k, reads the three keys back.
    std::map<std::string, int> win(int k, std::optional<int> tank1, std::optional<int> tank2, std::optional<int> levelOpen) {
        // Absent is kept apart from zero: an empty optional writes nothing, so the rule meets a
        // store without that key.
        if (tank1) store->setInt("Tank1", *tank1);
        if (tank2) store->setInt("Tank2", *tank2);
        if (levelOpen) store->setInt("LevelOpen", *levelOpen);
        Progress::unlockOnSuccess(*store, k);
        return {{"Tank1", store->getInt("Tank1")}, {"Tank2", store->getInt("Tank2")}, {"LevelOpen", store->getInt("LevelOpen")}};
    }
};

// Each row gives the stored values before the win and the values wanted after it, with all three
// keys compared so that unwanted changes show up too.
TEST_F(ProgressTest, UnlockRuleOnSuccess) {
    struct Case {
        const char* what;
        int k;
        std::optional<int> tank1, tank2, levelOpen;
        int wantTank1, wantTank2, wantLevelOpen;
    };
    // Levels 0 to 4 belong to "Tank1" and 5 to 9 to "Tank2", counted from zero within their
    // mission. A win on the newest level, where that position plus one equals the counter, adds
    // one: index 8 is position 3, so 4 becomes 5. The last level of a mission differs: it stores 6
    // from either 4 or 5, and raises "LevelOpen" to at least 2 or 3 whatever the counter holds. It
    // never lowers it.
    const Case cases[] = {
        {"newest level of mission one opens the next", 2, 3, 1, 1, 4, 1, 1},
        {"a lower level changes nothing (index 0)", 0, 3, 1, 1, 3, 1, 1},
        {"a lower level changes nothing (index 1)", 1, 3, 1, 1, 3, 1, 1},
        {"index 3 opens the fifth button", 3, 4, 1, 1, 5, 1, 1},
        {"index 4 stores 6, not 5, and opens mission two", 4, 5, 1, 1, 6, 1, 2},
        {"index 4 with Tank1 = 4 also stores 6", 4, 4, 1, 1, 6, 1, 2},
        {"index 4 below 4 leaves Tank1 but opens mission two", 4, 3, 1, 1, 3, 1, 2},
        {"index 4 leaves LevelOpen 3 at 3", 4, 5, 1, 3, 6, 1, 3},
        {"index 5 opens mission two's second button", 5, 5, 1, 2, 5, 2, 2},
        {"index 8 opens the fifth button of mission two", 8, 5, 4, 2, 5, 5, 2},
        {"index 7 below the newest changes nothing", 7, 5, 4, 2, 5, 4, 2},
        {"index 9 with Tank2 = 5 stores 6 and LevelOpen 3", 9, 5, 5, 2, 5, 6, 3},
        {"index 9 with Tank2 = 4 stores 6, skipping 5", 9, 5, 4, 2, 5, 6, 3},
        {"index 9 below 4 still raises LevelOpen", 9, 5, 3, 2, 5, 3, 3},
        {"a level outside 0 to 9 changes nothing", 10, 5, 5, 2, 5, 5, 2},
        {"a negative level changes nothing", -1, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new store for each row, so no value written by the row before can influence the
        // result.
        store = SettingsStore::inMemory(world.log());
        const auto after = win(k.k, k.tank1, k.tank2, k.levelOpen);
        EXPECT_EQ(after.at("Tank1"), k.wantTank1);
        EXPECT_EQ(after.at("Tank2"), k.wantTank2);
        EXPECT_EQ(after.at("LevelOpen"), k.wantLevelOpen);
    }
}

TEST_F(ProgressTest, WinningWithAbsentCountersChangesNothing) {
    // Index 0 with "Tank1" never set; index 5 reached through Next with "Tank2" never set.
    Progress::unlockOnSuccess(*store, 0);
    // Index 5 is the first level of mission two, so it would move "Tank2" from 1 to 2. With the
    // key absent there is no 1 to match, and the key is not created either.
    Progress::unlockOnSuccess(*store, 5);
    EXPECT_FALSE(store->hasKey("Tank1"));
    EXPECT_FALSE(store->hasKey("Tank2"));
    EXPECT_FALSE(store->hasKey("LevelOpen"));
    // The lists later open with one unlocked button.
    EXPECT_EQ(Progress::normaliseMissionCounter(*store, Progress::kTank2), 1);
    // Opening the list is what first writes the counter, so from then on a win can match it.
    EXPECT_EQ(store->getInt("Tank2"), 1);
}

TEST_F(ProgressTest, NormalisationOfTheListScreens) {
    struct Case {
        std::string_view key;
        std::optional<int> stored;
        int shown;
    };
    // "LevelOpen" is held between 1 and 2, the two mission counters between 1 and 5. Rows sit on
    // and just past the limits: 5 stays 5 and 6 becomes 5, while absent, zero and negative values
    // all become 1.
    const Case cases[] = {
        {Progress::kLevelOpen, std::nullopt, 1},
        {Progress::kLevelOpen, -4, 1},
        {Progress::kLevelOpen, 1, 1},
        {Progress::kLevelOpen, 2, 2},
        {Progress::kLevelOpen, 3, 2},
        {Progress::kTank1, std::nullopt, 1},
        {Progress::kTank1, 0, 1},
        {Progress::kTank1, 3, 3},
        {Progress::kTank1, 5, 5},
        {Progress::kTank1, 6, 5},
        {Progress::kTank2, -1, 1},
        {Progress::kTank2, 6, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.key) + " stored " + (k.stored ? std::to_string(*k.stored) : "absent"));
        store = SettingsStore::inMemory(world.log());
        if (k.stored) store->setInt(k.key, *k.stored);
        // "LevelOpen" has a function of its own because its upper limit is 2. The mission counters
        // share one function and pass their key.
        const int shown = k.key == Progress::kLevelOpen ? Progress::normaliseLevelOpen(*store)
                                                        : Progress::normaliseMissionCounter(*store, k.key);
        EXPECT_EQ(shown, k.shown);
        EXPECT_EQ(store->getInt(k.key), k.shown) << "the screen stores what it shows";
    }
}

TEST_F(ProgressTest, WinningTheLastLevelOfAMissionThenOpeningTheList) {
    store->setInt("Tank1", 5);
    Progress::unlockOnSuccess(*store, 4);
    EXPECT_EQ(store->getInt("Tank1"), 6);
    EXPECT_EQ(store->getInt("LevelOpen"), 2);
    // The 6 is only a passing value: this call shows 5 and also stores it, so the list has five
    // buttons at most.
    EXPECT_EQ(Progress::normaliseMissionCounter(*store, Progress::kTank1), 5);

    // "LevelOpen" is still 2 from the win above, and winning index 9 now raises it to 3.
    store->setInt("Tank2", 5);
    Progress::unlockOnSuccess(*store, 9);
    EXPECT_EQ(store->getInt("LevelOpen"), 3);
    EXPECT_EQ(Progress::normaliseLevelOpen(*store), 2) << "three entries are never shown";
}

// The value goes in and comes out unchanged, even 7, which matches none of the four environments.
// A store without the key gives mode 0.
TEST_F(ProgressTest, ModeIsStoredAsGiven) {
    EXPECT_EQ(Progress::mode(*store), 0);
    Progress::setMode(*store, 3);
    EXPECT_EQ(store->getInt("LevelNum"), 3);
    Progress::setMode(*store, 7);
    EXPECT_EQ(Progress::mode(*store), 7) << "not corrected by anything";
}

}  // namespace gametest
