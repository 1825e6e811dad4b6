// The player controller's level set-up and frame step, in a small level built in code.
#include "GameFixture.h"

#include "game/player/RoboTransformControler_KR38.h"
#include "game/state/GlobalScripts.h"
#include "platform/ui/Text.h"

namespace gametest {

using ironshift::GlobalScripts;
using ironshift::RoboTransformControler_KR38;
using Controller = RoboTransformControler_KR38;

// The tests drive a controller placed in a hand-built level. Each one puts the shared statics and
// the store into a chosen state and calls buildLevel(), and the first frames() then runs the
// controller's onStart. The level index and the stored mode must therefore be in place before that
// first frames() call. Later calls exercise onFrame, and the results are read from the scene
// objects, the texts, the public statics and a few fields looked up by name.
class PlayerSetupTest : public GameTest {
protected:
    // The "controls" object and everything its controller refers to.
    Controller& buildLevel() {
        ObjectRef controls = object("controls");
        controls->setTag("controls");
        // Away from the origin on purpose: an environment spawned at (100, 0, 50) can only have
        // taken its place from this object.
        controls->transform().setPosition({100, 0, 50});
        Controller& c = *controls->addComponent<Controller>();
        // The robot comes first and is the one form that starts active, so players[0] is the form
        // the tests follow.
        for (const char* name : {"robot", "car", "bike", "helicopter", "plane"})
            c.players.push_back(object(name, name == std::string("robot")));
        // Differs from pos1 in every coordinate, so a test can tell a robot moved to the spawn
        // point from one left in place.
        c.players[0]->transform().setPosition({1, 2, 3});
        c.playercanvas = {object("CarControls"), object("BikeControls", false)};
        c.flyuibtns = {object("FlyButton"), object("LandButton")};
        // Names count from 1 while the arrays count from 0, so mode 2 is expected to give "Env3"
        // and "sky_mode3".
        for (int i = 1; i <= 4; ++i) {
            c.Env.push_back(TemplateRef{world.createTemplateObject("Env" + std::to_string(i))});
            c.SkyboXx.push_back(Material{"sky_mode" + std::to_string(i)});
        }
        // All five groups start inactive, so a group found active after the first frame was
        // switched on by the set-up.
        c.Enemy1 = object("Enemy1", false);
        c.Enemy2 = object("Enemy2", false);
        c.Enemy3 = object("Enemy3", false);
        c.Enemy4 = object("Enemy4", false);
        c.Enemy5 = object("Enemy5", false);
        c.pos1 = object("pos1");
        c.pos1->transform().setPosition({10, 0, -4});
        // This yaw is also the heading that the flying test expects the robot to keep while it
        // tilts.
        c.pos1->transform().setEulerAngles({0, 90, 0});
        ObjectRef joystick = object("playerjoystick");
        // A plain pointer to a component the world holds. Each buildLevel() call replaces it, so
        // tests use it only with the level built last.
        stick = &*joystick->addComponent<TouchJoystick>();
        c.p_joystick = joystick;
        c.TotalCarstext = text("TotalCarstext");
        c.TotalMonstertext = text("TotalMonstertext");
        c.leveltext = text("leveltext");
        c.totalstatementtext = text("totalstatementtext");
        // The baseline sky: finding it after the set-up means no mode sky was applied.
        world.setSky(Material{"scene_sky"});
        return c;
    }
    Ref<Text> text(const std::string& name) { return world.createObject(name)->addComponent<Text>(); }
    // Counts root objects only. The templates made in buildLevel() are not among the roots, as the
    // unknown modes expect a count of 0 even though the templates exist.
    int copiesOf(const std::string& name) {
        int n = 0;
        for (ObjectRef r : world.roots()) n += r->name() == name ? 1 : 0;
        return n;
    }
    // Position 0 is Enemy1 and position 4 is Enemy5, the order in which the level test builds its
    // expected list.
    std::vector<bool> enemyGroupsActive(const Controller& c) {
        return {c.Enemy1->activeSelf(), c.Enemy2->activeSelf(), c.Enemy3->activeSelf(), c.Enemy4->activeSelf(),
                c.Enemy5->activeSelf()};
    }

    // Null until buildLevel() has run.
    TouchJoystick* stick = nullptr;
};

struct LevelRow {
    int index;
    int cars;
    int monsters;
    int enemyGroup;  // 1..5, or 0 for none
    const char* levelText;
};

// One pass covers the ten known levels and an index on either side of them, where the targets are
// zero and neither an enemy group nor a spawn point is applied.
TEST_F(PlayerSetupTest, LevelTableSetsTargetsEnemiesSpawnPointAndTexts) {
    // The enemy groups repeat every five levels: index 6 uses group 6 % 5 + 1 = 2, and index 9
    // uses group 5. The shown level number is the index plus one, even for the unknown levels, so
    // -1 reads "Level 0".
    const LevelRow rows[] = {
        {0, 2, 1, 1, "Level 1"},  {1, 3, 2, 2, "Level 2"},   {2, 5, 3, 3, "Level 3"},   {3, 6, 3, 4, "Level 4"},
        {4, 7, 4, 5, "Level 5"},  {5, 8, 4, 1, "Level 6"},   {6, 10, 5, 2, "Level 7"},  {7, 12, 5, 3, "Level 8"},
        {8, 14, 6, 4, "Level 9"}, {9, 15, 7, 5, "Level 10"}, {10, 0, 0, 0, "Level 11"}, {-1, 0, 0, 0, "Level 0"},
    };
    for (const LevelRow& row : rows) {
        SCOPED_TRACE("level index " + std::to_string(row.index));
        // Clears the previous row's objects first. Otherwise a second set of objects with the same
        // names would join the scene.
        world.unloadScene();
        GlobalScripts::CurrLevelIndex = row.index;
        Controller& c = buildLevel();
        frames();

        EXPECT_EQ(field<int>(c, "totalcarhit"), row.cars);
        EXPECT_EQ(field<int>(c, "Totalmonsterhit"), row.monsters);
        std::vector<bool> expected(5, false);
        // Group 3 sets position 2, giving {false, false, true, false, false}. Group 0 leaves the
        // list all false, and the check above keeps the subtraction from producing a negative
        // index.
        if (row.enemyGroup > 0) expected[static_cast<std::size_t>(row.enemyGroup - 1)] = true;
        EXPECT_EQ(enemyGroupsActive(c), expected);
        const glm::vec3 robot = c.players[0]->transform().position();
        if (row.enemyGroup > 0) {
            EXPECT_EQ(robot, glm::vec3(10, 0, -4));
            // The robot takes the spawn point's rotation as well as its position. Angles are
            // compared with a tolerance because they may pass through a rotation conversion.
            EXPECT_NEAR(c.players[0]->transform().eulerAngles().y, 90.0f, 1e-3f);
        } else {
            EXPECT_EQ(robot, glm::vec3(1, 2, 3)) << "an unknown level leaves the robot where the scene put it";
        }
        EXPECT_EQ(c.leveltext->text, row.levelText);
        // The wording stays plural for a target of one, so level index 0 reads "Shoot 1
        // MonsterTrucks".
        EXPECT_EQ(c.totalstatementtext->text, "Shoot " + std::to_string(row.monsters) + " MonsterTrucks");
        EXPECT_EQ(c.TotalCarstext->text, "0/" + std::to_string(row.cars));
        EXPECT_EQ(c.TotalMonstertext->text, "0/" + std::to_string(row.monsters));
        EXPECT_TRUE(world.log().errors().empty());
    }
}

// The mode picks the environment and the sky together, and is independent of the level index.
// Modes outside 0 to 3 leave the scene's own sky and spawn nothing.
TEST_F(PlayerSetupTest, ModeTableSpawnsEnvironmentAndSkyOrNothing) {
    struct Case {
        int mode;
        const char* env;  // nullptr: nothing spawned
        const char* sky;
    };
    const Case cases[] = {{0, "Env1", "sky_mode1"}, {1, "Env2", "sky_mode2"},  {2, "Env3", "sky_mode3"},
                          {3, "Env4", "sky_mode4"}, {4, nullptr, "scene_sky"}, {-1, nullptr, "scene_sky"}};
    for (const Case& k : cases) {
        SCOPED_TRACE("mode " + std::to_string(k.mode));
        world.unloadScene();
        // Has to be stored before the first frame, since the set-up picks its environment from it.
        store->setInt("LevelNum", k.mode);
        Controller& c = buildLevel();
        frames();
        // All four names are counted, so an extra environment fails as surely as a missing one.
        // For mode 1, "Env2" must appear once and the other three not at all.
        for (int i = 1; i <= 4; ++i) {
            const std::string env = "Env" + std::to_string(i);
            EXPECT_EQ(copiesOf(env), k.env != nullptr && env == k.env ? 1 : 0) << env;
        }
        if (k.env != nullptr) {
            const ObjectRef spawned = world.find(k.env);
            EXPECT_EQ(spawned->transform().position(), glm::vec3(100, 0, 50)) << "spawned at the controller";
        }
        EXPECT_EQ(world.sky().name, k.sky);
        // The rest of the set-up runs whatever the mode.
        EXPECT_EQ(c.TotalCarstext->text, "0/2");
    }
}

TEST_F(PlayerSetupTest, StartResetsSharedStateAndHidesLandingButtonThenCarControls) {
    // The statics outlive a level, so leftovers of an earlier run are imitated here. With their
    // start values in place, the checks below would pass even without a reset.
    Controller::flymode = true;
    Controller::carshitcount = 7;
    Controller::Monsterhitcount = 9;
    Controller& c = buildLevel();
    frames();
    EXPECT_FALSE(Controller::flymode);
    EXPECT_EQ(Controller::carshitcount, 0);
    EXPECT_EQ(Controller::Monsterhitcount, 0);
    EXPECT_EQ(field<ObjectRef>(c, "current_obj"), c.players[0]);
    EXPECT_EQ(c.getcurrent_objplayer(), c.players[0]);
    // Index 1 is the landing button. It is hidden at once because the level starts out of flight,
    // while the fly button at index 0 stays.
    EXPECT_FALSE(c.flyuibtns[1]->activeSelf());
    EXPECT_TRUE(c.flyuibtns[0]->activeSelf());

    // The car controls go one second into the level.
    frames(58);
    // This is frame 59, counting the one run above. Three more reach frame 62, so the two checks
    // enclose the one-second point without relying on the exact frame.
    EXPECT_TRUE(c.playercanvas[0]->activeSelf());
    frames(3);
    EXPECT_FALSE(c.playercanvas[0]->activeSelf());
}

TEST_F(PlayerSetupTest, CountersAreCappedAtTheTargetsEveryFrame) {
    GlobalScripts::CurrLevelIndex = 1;  // 3 cars, 2 monster trucks
    buildLevel();
    frames();
    // One counter is above its target and the other exactly on it: 4 becomes 3, while 2 stays 2.
    Controller::carshitcount = 4;
    Controller::Monsterhitcount = 2;
    frames();
    EXPECT_EQ(Controller::carshitcount, 3);
    EXPECT_EQ(Controller::Monsterhitcount, 2);
    // The roles are swapped to show that each counter has its own cap: 1 of 3 cars is untouched, 3
    // of 2 trucks drops to 2.
    Controller::carshitcount = 1;
    Controller::Monsterhitcount = 3;
    frames();
    EXPECT_EQ(Controller::carshitcount, 1) << "below the target it is left alone";
    EXPECT_EQ(Controller::Monsterhitcount, 2);
}

// An unknown level has targets of zero, so the same cap wipes out any hit in the next frame.
TEST_F(PlayerSetupTest, UnknownLevelCapsCountersAtZero) {
    GlobalScripts::CurrLevelIndex = 12;
    buildLevel();
    frames();
    Controller::carshitcount = 1;
    Controller::Monsterhitcount = 1;
    frames();
    EXPECT_EQ(Controller::carshitcount, 0);
    EXPECT_EQ(Controller::Monsterhitcount, 0);
}

TEST_F(PlayerSetupTest, FlyingFormTiltsWithTheStickAndKeepsItsHeading) {
    Controller& c = buildLevel();
    frames();
    ObjectRef robot = c.players[0];
    // The heading comes from pos1, applied by the set-up in the frame just run.
    EXPECT_NEAR(robot->transform().localEulerAngles().y, 90.0f, 1e-3f);

    // The stick is pushed before flight begins, to show that the flag and not the stick decides
    // whether the robot tilts.
    stick->setAxes({-1.0f, 0.5f});
    frames();
    EXPECT_NEAR(robot->transform().localEulerAngles().x, 0.0f, 1e-3f) << "no tilt while not flying";

    Controller::flymode = true;
    frames();
    glm::vec3 e = robot->transform().localEulerAngles();
    // A pitch of -15 degrees reads back as 345, because the angles are reported in the range from
    // 0 to 360.
    EXPECT_NEAR(e.x, 360.0f - 15.0f, 1e-2f);
    EXPECT_NEAR(e.y, 90.0f, 1e-2f);
    EXPECT_NEAR(e.z, 45.0f, 1e-2f);

    // Stick released: level again in that same frame.
    stick->setAxes({0.0f, 0.0f});
    frames();
    e = robot->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-2f);
    EXPECT_NEAR(e.y, 90.0f, 1e-2f);
    EXPECT_NEAR(e.z, 0.0f, 1e-2f);
}

TEST_F(PlayerSetupTest, AFlyingFormWithoutJoystickStopsOnlyTheTilt) {
    Controller& c = buildLevel();
    // Cleared before the first frame, which still passes without a failure because the set-up
    // turns flight off and the tilt is then skipped.
    c.p_joystick = {};
    frames();
    Controller::flymode = true;
    // The level index is still 0 here, with a target of 2 cars, so the cap has to bring 5 down to
    // 2.
    Controller::carshitcount = 5;
    frames();
    EXPECT_EQ(Controller::carshitcount, 2) << "the caps come before the tilt";
    // Exactly one entry: the first frame, not in flight, never reached for the joystick, and the
    // second failed on it once.
    EXPECT_EQ(logWith("MissingReference in RoboTransformControler_KR38.onFrame").size(), 1u);
}

TEST_F(PlayerSetupTest, ShortEditorArrayStopsTheSetUpWhereItIsRead) {
    Controller& c = buildLevel();
    // Leaves only index 0, so the read of index 1 fails during the set-up.
    c.flyuibtns.pop_back();
    // Non-zero, so that a 0 afterwards proves the counter reset ran before the failing read.
    Controller::carshitcount = 3;
    frames();
    EXPECT_EQ(Controller::carshitcount, 0) << "state already changed stays changed";
    EXPECT_EQ(c.TotalCarstext->text, "") << "the texts come after the missing button";
    const auto failures = logWith("MissingReference in RoboTransformControler_KR38.onStart");
    // Stops the test here if the count is wrong, since the next line reads the first entry.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("flyuibtns[1]"), std::string::npos) << failures[0];
}

}  // namespace gametest
