// A form and a weapon the game does not ship, made from one row of each table and the content the
// rows name, and nothing else: the sixth form gets its key row from its form row, the player moves
// that key and switches to the form with it, and the fifth weapon is chosen and fired from it.
#include "CombatFixture.h"

#include "game/combat/WeaponController.h"
#include "game/combat/WeaponLauncher11.h"
#include "game/combat/Weapons.h"
#include "game/player/Controls.h"
#include "game/player/PlayerForms.h"
#include "platform/app/run/SettingsApplier.h"
#include "platform/input/ControlMap.h"
#include "platform/input/KeyBinding.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace combattest {

using ironshift::FormDrive;
using ironshift::FollowView;
using ironshift::PlayerForm;
using ironshift::WeaponController;
using ironshift::WeaponLauncher11;
using ironshift::WeaponRow;

class AddedContentTest : public CombatLevelTest {
protected:
    void TearDown() override { ControlMap::useActions(ironshift::gameControls()); }

    // An object at `path` ("/Weapons/Laser"), made with any parent the path needs.
    ObjectRef objectAt(const std::string& path) {
        ObjectRef parent;
        std::size_t from = 1;
        while (from <= path.size()) {
            const std::size_t to = std::min(path.find('/', from), path.size());
            const std::string part = path.substr(0, to);
            ObjectRef here = world.findByPath(part);
            if (!here) here = world.createObject(path.substr(from, to - from), parent);
            parent = here;
            from = to + 1;
        }
        return parent;
    }

    // The fly controller flags of the sixth form.
    static inline bool hoverForward = false;
    static inline bool hoverClimb = false;
};

TEST_F(AddedContentTest, ASixthFormAndAFifthWeaponFromARowAndContentAlone) {
    startCombatLevel(0);

    // --- The sixth form: its row, and its object with a muzzle point, in `players`, and its button.
    std::vector<PlayerForm> forms(ironshift::playerForms().begin(), ironshift::playerForms().end());
    forms.push_back({.names = {"hover", ""}, .player = c->players.size(), .drive = FormDrive::Stick, .liftFromRobot = 3.0f,
                     .liftFromVehicle = 3.0f, .stickSpeedFromVehicle = 20.0f, .arrivalView = FollowView{12.0f, 5.0f},
                     .flyForward = &hoverForward, .flyClimb = &hoverClimb, .label = "Hover", .key = Key::Num6});
    world.services().provide(std::make_shared<ironshift::FormTable>(ironshift::FormTable{forms}));
    ObjectRef hover = object("hover", false);
    hover->transform().setPosition({-20, 3, 7});
    hover->addComponent<RigidBody>()->setEnabled(false);
    ObjectRef hoverNozzle = world.createObject("rocketnozzle", hover);
    hoverNozzle->transform().setLocalPosition({0.0f, 1.0f, 2.0f});
    c->players.push_back(hover);
    ObjectRef button = object("HoverButton");
    button->addComponent<Button>()->onClick.push_back(
        {c->objectRef(), "RoboTransformControler_KR38", "start_transformationto_Obj", std::string("hover")});
    button->addComponent<KeyBinding>()->keys = {"6"};

    // The game hands its controls over before the player's settings are read, as at start-up.
    ControlMap::useActions(ironshift::controlsFor(forms));
    installPlayerSettings(world, store);
    PlayerSettings& settings = *PlayerSettings::find(world);
    ASSERT_TRUE(ControlMap::find("hover")) << "the form's key row comes with its form row";
    EXPECT_EQ(ControlMap::find("hover")->label, "Hover");
    EXPECT_EQ(settings.controls().key("hover"), Key::Num6);

    // --- The fifth weapon: its row, its launcher, the robot's model of it, listed by name.
    std::vector<WeaponRow> rows(ironshift::Weapons::shipped().rows().begin(), ironshift::Weapons::shipped().rows().end());
    rows.push_back({.name = "Laser", .launcher = "/Weapons/Laser", .robotModel = "/robot/WeaponLaser", .icon = "weapon_laser"});
    world.services().provide(std::make_shared<ironshift::Weapons>(rows));
    ObjectRef missile = world.createTemplateObject("Beam");
    missile->addComponent<StraightMover>()->Speed = 0.0f;
    auto& weapons = *c->objectRef()->addComponent<WeaponController>();
    for (const WeaponRow& row : rows) {
        auto& launcher = *objectAt(row.launcher)->addComponent<WeaponLauncher11>();
        launcher.Missile = TemplateRef{missile};
        launcher.Ammo = 100;
        objectAt(row.robotModel)->setActive(row.name == rows.front().name);
        weapons.weapons.push_back(row.name);
    }
    weapons.weaponsbuttons = object("WeaponButton");
    const Image& icon = *weapons.weaponsbuttons->addComponent<Image>();
    frames(1);

    for (int i = 0; i < 4; ++i) ASSERT_TRUE(call(weapons, "changeweaponsystem"));
    EXPECT_EQ(weapons.CurrentWeapon, 4);
    EXPECT_EQ(icon.sprite.name, "weapon_laser");
    for (const WeaponRow& row : rows) EXPECT_EQ(world.findByPath(row.robotModel)->activeSelf(), row.name == "Laser") << row.name;

    // --- The player moves the form's key, and switches with the new one only.
    ASSERT_EQ(settings.assignKey("hover", Key::K), "");
    frames(1);  // applied at the frame's end
    world.input().tapKey(Key::Num6);
    seconds(1.0);
    EXPECT_EQ(current(), robot) << "the old key no longer switches";
    world.input().tapKey(Key::K);
    frames(1);
    pressedAt = world.time().time;
    untilAfterPress(8.0);
    ASSERT_EQ(current(), hover);
    EXPECT_TRUE(hover->activeSelf());
    EXPECT_FALSE(robot->activeSelf());
    expectView(hover, 12.0f, 5.0f);

    // --- The fifth weapon fires from the new form's muzzle point.
    WeaponLauncher11& laser = *world.findByPath("/Weapons/Laser")->getComponent<WeaponLauncher11>();
    ASSERT_TRUE(call(weapons, "onfireweapon", true));
    seconds(0.5);
    ASSERT_TRUE(call(weapons, "onfireweapon", false));
    EXPECT_LT(laser.Ammo, 100);
    expectNear(laser.transform().position(), hoverNozzle->transform().position());
    EXPECT_EQ(laser.Owner, hover);
    for (const WeaponRow& row : rows) {
        if (row.name == "Laser") continue;
        EXPECT_EQ(world.findByPath(row.launcher)->getComponent<WeaponLauncher11>()->Ammo, 100) << row.name;
    }
    EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
}

}  // namespace combattest
