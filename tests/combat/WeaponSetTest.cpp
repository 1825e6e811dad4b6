// The player's weapon set: the held fire button, the launcher on the current form's nozzle, and
// the weapon-switch button. The set here is four weapons of a table of its own, listed by name.
#include "CombatFixture.h"

#include "game/combat/WeaponController.h"
#include "game/combat/WeaponLauncher11.h"
#include "game/combat/Weapons.h"
#include "platform/ui/Image.h"

namespace combattest {

using ironshift::WeaponController;
using ironshift::WeaponLauncher11;

// Each test gets a combat level with four launchers of 100 rounds, and calls the weapon set's
// methods by name. Shots are then read back from the rounds each launcher has left, and weapon
// switches from the icon and from which gun models are active.
class WeaponSetTest : public CombatLevelTest {
protected:
    void SetUp() override {
        startCombatLevel(5);
        weapons = &*c->objectRef()->addComponent<WeaponController>();
        ObjectRef missile = world.createTemplateObject("Missile");
        // With zero speed the missile's mover does not carry it away from where it was launched.
        missile->addComponent<StraightMover>()->Speed = 0.0f;
        std::vector<ironshift::WeaponRow> rows;
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i);
            ObjectRef l = world.createObject("Launcher" + n, c->objectRef());
            auto& launcher = *l->addComponent<WeaponLauncher11>();
            launcher.Missile = TemplateRef{missile};
            launcher.Ammo = 100;
            launchers.push_back(&launcher);
            models.push_back(object("Gun" + n, i == 0, robot));
            // The launcher and model paths must match the objects created just above, and the name
            // must match the entry added to the weapon set's list, since these strings are what
            // tie a row to its objects.
            rows.push_back({.name = "W" + n, .launcher = "/controls/Launcher" + n, .robotModel = "/robot/Gun" + n, .icon = "icon" + n});
            weapons->weapons.push_back("W" + n);
        }
        world.services().provide(std::make_shared<ironshift::Weapons>(rows));
        weapons->weaponsbuttons = object("WeaponButton");
        icon = &*weapons->weaponsbuttons->addComponent<Image>();
        // The list, the table and the button are all in place before this first frame, so start
        // handlers run with the setup complete.
        frames(1);
    }
    // The 100 is the Ammo given in SetUp; the two must change together.
    int ammoUsed(int weapon) { return 100 - launchers[static_cast<std::size_t>(weapon)]->Ammo; }

    WeaponController* weapons = nullptr;
    std::vector<WeaponLauncher11*> launchers;
    std::vector<ObjectRef> models;  // the robot's model of each weapon
    Image* icon = nullptr;
};

TEST_F(WeaponSetTest, TheHeldFireButtonFiresTheCurrentLauncherFromTheFormsNozzle) {
    robot->transform().setEulerAngles({0, 45, 0});
    ASSERT_TRUE(call(*weapons, "onfireweapon", true));
    seconds(1.0);
    // Four to six rounds in one second allows about five shots, with one either way for frame
    // timing.
    EXPECT_GE(ammoUsed(0), 4);
    EXPECT_LE(ammoUsed(0), 6);
    EXPECT_EQ(ammoUsed(1), 0);
    const iron::Transform& nozzle = robot->transform().find("rocketnozzle")->transform();
    expectNear(launchers[0]->transform().position(), nozzle.position());
    expectNear(launchers[0]->transform().forward(), nozzle.forward());
    // Over 50 log entries against at most six shots: the message follows the held button, not the
    // launches.
    EXPECT_GT(logCount("firebutton"), 50);

    ASSERT_TRUE(call(*weapons, "onfireweapon", false));
    // Counted after the release, so only rounds fired later could change it.
    const int used = ammoUsed(0);
    seconds(1.0);
    EXPECT_EQ(ammoUsed(0), used);
}

TEST_F(WeaponSetTest, TheSwitchCyclesFourWeaponsAndShowsTheRobotsModelOnlyInTheRobot) {
    // Starting from weapon 0, the fourth press wraps 3 back to 0, which leaves Gun0 showing for
    // the plane's part below.
    for (int expected : {1, 2, 3, 0}) {
        ASSERT_TRUE(call(*weapons, "changeweaponsystem"));
        EXPECT_EQ(weapons->CurrentWeapon, expected);
        EXPECT_EQ(icon->sprite.name, "icon" + std::to_string(expected));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(models[static_cast<std::size_t>(i)]->activeSelf(), i == expected);
    }
    become("plane");
    ASSERT_TRUE(call(*weapons, "changeweaponsystem"));
    EXPECT_EQ(weapons->CurrentWeapon, 1);
    EXPECT_EQ(icon->sprite.name, "icon1");
    EXPECT_TRUE(models[0]->activeSelf()) << "a vehicle leaves the robot's models alone";
    EXPECT_FALSE(models[1]->activeSelf());
}

TEST_F(WeaponSetTest, LaunchWeaponFiresTheNamedWeaponAndNothingOutOfRange) {
    ASSERT_TRUE(call(*weapons, "LaunchWeapon", 2));
    EXPECT_EQ(weapons->CurrentWeapon, 2);
    EXPECT_EQ(ammoUsed(2), 1);
    ASSERT_TRUE(call(*weapons, "LaunchWeapon", 7));
    // Index 1 is in range, but its name now matches no row of the table.
    weapons->weapons[1] = "no such weapon";
    ASSERT_TRUE(call(*weapons, "LaunchWeapon", 1));
    // Weapon 2 is left out because it fired its one round above.
    for (int i : {0, 1, 3}) EXPECT_EQ(ammoUsed(i), 0) << i;
    EXPECT_TRUE(world.log().errors().empty());

    // Without an argument, by name as a delayed call or a button would: the current weapon fires.
    weapons->CurrentWeapon = 3;
    ASSERT_TRUE(call(*weapons, "LaunchWeapon"));
    EXPECT_EQ(ammoUsed(3), 1);
    EXPECT_EQ(weapons->CurrentWeapon, 3);
    EXPECT_TRUE(world.log().errors().empty());
}

}  // namespace combattest
