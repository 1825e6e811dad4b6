// The shipped level scene, loaded with the real loader, fights: the fire button's rocket wrecks a
// parked monster truck under real physics, the weapon set fires all four of its weapons from
// every form, soldiers face the player and die at the robot's hand, and every target of the level
// can be destroyed.
#include "CombatFixture.h"

#include "game/combat/EnemyShoot.h"
#include "game/combat/MissionFail.h"
#include "game/combat/ShooterHealth.h"
#include "game/combat/WeaponController.h"
#include "game/combat/WeaponController11.h"
#include "game/combat/WeaponLauncher11.h"
#include "game/combat/Weapons.h"
#include "game/state/GlobalScripts.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Effects.h"
#include "platform/scene/AssetCatalog.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace combattest {

using ironshift::DamageManager;
using ironshift::WeaponController;
using ironshift::WeaponLauncher11;

class ShippedLevelTest : public testsupport::HeadlessGameTest {
protected:
    ShippedLevelTest() {
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
    }
    void load(int levelIndex) {
        ironshift::GlobalScripts::CurrLevelIndex = levelIndex;
        ASSERT_TRUE(world.loadSceneNow("The City 1")) << world.log().errors().back();
        frames(2);
        // Play begins with the mission dialog's Start.
        ASSERT_TRUE(at("/Canvas/DialogMission/StartButton")->getComponent<Button>()->press());
        frames(1);
    }
    void expectClean() {
        EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
        for (const std::string& line : world.log().lines()) {
            EXPECT_EQ(line.find("MissingReference"), std::string::npos) << line;
        }
    }
    ObjectRef at(const std::string& path) { return world.findByPath(path); }
    // Every object under `root` (itself included) that carries a T.
    template <class T>
    std::vector<ObjectRef> carrying(const ObjectRef& root) {
        std::vector<ObjectRef> out;
        if (root->getComponent<T>()) out.push_back(root);
        for (const ObjectRef& child : root->transform().children()) {
            for (const ObjectRef& o : carrying<T>(child)) out.push_back(o);
        }
        return out;
    }
    // Turns the robot on the spot to face `point`.
    void faceRobot(glm::vec3 point) {
        ObjectRef robot = at("/robot");
        const glm::vec3 p = robot->transform().position();
        robot->transform().lookAt({point.x, p.y, point.z});
    }
    int monsters() { return ironshift::RoboTransformControler_KR38::Monsterhitcount; }
    // The line under the failure dialog's title.
    std::string failReason() { return at("/Canvas/failed/Reason")->getComponent<Text>()->text; }

    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

TEST_F(ShippedLevelTest, EveryTargetAndThePlayerHaveHitPointsAndTheEdgeFailsTheMission) {
    load(0);
    const std::vector<ObjectRef> cars = world.findAllWithTag("TrafficCar");
    const std::vector<ObjectRef> trucks = world.findAllWithTag("tank");
    ASSERT_GE(cars.size(), 15u) << "enough for level 10";
    ASSERT_GE(trucks.size(), 7u);
    for (const ObjectRef& v : cars) EXPECT_EQ(v->getComponent<DamageManager>()->HP, 100) << v->name();
    for (const ObjectRef& v : trucks) EXPECT_EQ(v->getComponent<DamageManager>()->HP, 300) << v->name();
    EXPECT_EQ(at("/robot")->getComponent<DamageManager>()->HP, 2000);
    EXPECT_EQ(carrying<ironshift::MissionFail>(world.find("City")).size(), 4u);
    expectClean();
}

TEST_F(ShippedLevelTest, TheFireButtonsRocketWrecksAParkedMonsterTruck) {
    load(0);
    // The parked truck at the plaza's north-east corner, in the robot's view once it turns.
    ObjectRef truck;
    for (const ObjectRef& t : world.findAllWithTag("tank")) {
        if (glm::distance(t->transform().position(), glm::vec3(45, 0, 45)) < 1.0f) truck = t;
    }
    ASSERT_TRUE(truck);
    faceRobot(truck->transform().position());
    frames(1);
    ASSERT_TRUE(at("/Canvas/GameControls/FireButton")->getComponent<Button>()->press());
    frames(1);
    EXPECT_TRUE(world.find("Rocket"));
    for (int i = 0; i < 180 && truck->activeSelf(); ++i) frames(1);
    ASSERT_FALSE(truck->activeSelf()) << "the rocket never reached the truck";
    EXPECT_EQ(monsters(), 1);
    const ObjectRef blast = world.find("CarExplosion");
    ASSERT_TRUE(blast);
    // The fireball's flash stands above the street: centred on it, its lower half was drawn under the road.
    std::vector<Billboard> fire;
    blast->getComponentInChildren<ExplosionEffect>()->collect(fire);
    ASSERT_FALSE(fire.empty());
    EXPECT_GE(fire.front().center.y - truck->transform().position().y, fire.front().size.y * 0.1f);
    EXPECT_TRUE(world.find("WreckModel"));
    seconds(3.1);
    EXPECT_FALSE(world.find("WreckModel")) << "the wreck is gone after 3 s";
    EXPECT_FALSE(world.find("CarExplosion")) << "the blast removes itself";
    expectClean();
}

// The weapon table and the scene agree: the weapon set lists every row in the table's order, and
// each row's launcher, robot's model and icon are in the scene and the catalog.
TEST_F(ShippedLevelTest, EveryRowOfTheWeaponTableIsItsWeaponInTheScene) {
    load(0);
    const auto& weapons = *world.findWithTag("controls")->getComponent<WeaponController>();
    const auto catalog = iron::scenefile::AssetCatalog::load(IRONSHIFT_ASSET_DIR);
    const auto rows = ironshift::Weapons::shipped().rows();
    ASSERT_EQ(weapons.weapons.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ironshift::WeaponRow& row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(weapons.weapons[i], row.name);
        ASSERT_TRUE(at(row.launcher));
        EXPECT_TRUE(at(row.launcher)->getComponent<WeaponLauncher11>());
        ASSERT_TRUE(at(row.robotModel));
        EXPECT_EQ(at(row.robotModel)->transform().parent(), at("/robot")) << "the robot carries it";
        EXPECT_EQ(at(row.robotModel)->activeSelf(), i == 0) << "only the first weapon's model shows at the start";
        EXPECT_TRUE(catalog.has("Sprite", row.icon)) << row.icon;
    }
    EXPECT_EQ(at("/Canvas/GameControls/WeaponButton")->getComponent<iron::Image>()->sprite.name, rows[0].icon);
}

// Every weapon of the set reaches its target from every form: a monster truck parked about 60 m
// ahead of the form's launch point loses points to each of the four weapons in turn.
TEST_F(ShippedLevelTest, EveryWeaponFromEveryFormHitsATruckSixtyMetresAhead) {
    load(5);  // helicopter and plane are open from level 6
    auto& weapons = *world.findWithTag("controls")->getComponent<WeaponController>();
    ASSERT_EQ(weapons.weapons.size(), 4u);
    int seekers = 0;
    for (int w = 0; w < 4; ++w) seekers += weapons.launcher(w)->getComponent<WeaponLauncher11>()->Seeker ? 1 : 0;
    EXPECT_EQ(seekers, 1);

    // The parked truck at the plaza's north-east corner is the target throughout.
    ObjectRef truck;
    for (const ObjectRef& t : world.findAllWithTag("tank")) {
        if (glm::distance(t->transform().position(), glm::vec3(45, 0, 45)) < 1.0f) truck = t;
    }
    ASSERT_TRUE(truck);
    auto& trigger = *at("/Canvas/GameControls/WeaponFireButton")->getComponent<HoldButton>();
    auto& change = *at("/Canvas/GameControls/WeaponButton")->getComponent<Button>();
    for (const char* form : {"robot", "car", "bike", "helicopter", "plane"}) {
        SCOPED_TRACE(form);
        if (std::string(form) != "robot") {
            ASSERT_TRUE(call(*world.findWithTag("controls")->getComponent<RoboTransformControler_KR38>(),
                             "start_transformationto_Obj", std::string(form)));
            seconds(4.0);
        }
        const ObjectRef nozzle = at(std::string("/") + form + "/rocketnozzle");
        for (int weapon = 0; weapon < 4; ++weapon) {
            SCOPED_TRACE(weapon);
            ASSERT_EQ(weapons.CurrentWeapon, weapon);
            // A fresh truck 60 m straight ahead, its body at the launch point's height.
            const iron::Transform& muzzle = nozzle->transform();
            glm::vec3 ahead = muzzle.forward();
            ahead.y = 0.0f;
            ahead = glm::normalize(ahead);
            truck->setActive(false);
            truck->transform().setPosition(muzzle.position() + ahead * 60.0f - glm::vec3(0, 2.0f, 0));
            truck->transform().lookAt(muzzle.position() - glm::vec3(0, 2.0f, 0));
            truck->setActive(true);
            frames(1);
            ASSERT_EQ(truck->getComponent<DamageManager>()->HP, 300);

            trigger.hold();
            seconds(1.2);  // longer than any cadence, and than the seeker's time to lock
            trigger.release();
            seconds(2.0);
            const ObjectRef launcher = weapons.launcher(weapon);
            expectNear(launcher->transform().position(), nozzle->transform().position(), 0.5f);
            EXPECT_TRUE(!truck->activeSelf() || truck->getComponent<DamageManager>()->HP < 300)
                << "the truck kept all its points";
            ASSERT_TRUE(change.press());
            frames(1);
        }
        EXPECT_EQ(weapons.CurrentWeapon, 0);
        EXPECT_EQ(at(std::string("/") + form)->getComponent<DamageManager>()->HP, 2000) << "no shot hit its own form";
    }
    expectClean();
}

// A shot leaves from outside the form that fires it: each form's launch point clears every solid
// collider of that form by a rocket's radius, so no shot is born inside its own shooter.
TEST_F(ShippedLevelTest, EveryFormsLaunchPointClearsItsOwnColliders) {
    load(5);
    constexpr float kRocketRadius = 0.3f;  // the Rocket and Missile templates' sphere
    for (const char* form : {"robot", "car", "bike", "helicopter", "plane"}) {
        SCOPED_TRACE(form);
        const ObjectRef root = at(std::string("/") + form);
        const ObjectRef nozzle = at(std::string("/") + form + "/rocketnozzle");
        ASSERT_TRUE(root && nozzle);
        const glm::vec3 launch = nozzle->transform().position();
        int solids = 0;
        // How far outside the shape the launch point is, in metres (negative inside).
        const auto clearance = [&](const ObjectRef& o, const iron::Collider& c, auto&& outside) {
            if (c.isTrigger) return;
            ++solids;
            const glm::vec3 scale = o->transform().lossyScale();
            const glm::vec3 local = (o->transform().inverseTransformPoint(launch) - c.center) * scale;
            // A shot may touch its form's shape (the helicopter's does, just), never start inside it.
            EXPECT_GE(outside(local, scale), kRocketRadius - 1e-3f) << o->name() << ": a shot starts inside its own form";
        };
        for (const ObjectRef& o : carrying<iron::BoxCollider>(root)) {
            const auto& box = *o->getComponent<iron::BoxCollider>();
            clearance(o, box, [&](glm::vec3 p, glm::vec3 scale) {
                const glm::vec3 d = glm::abs(p) - box.size * scale * 0.5f;
                return glm::max(d.x, glm::max(d.y, d.z));
            });
        }
        for (const ObjectRef& o : carrying<iron::SphereCollider>(root)) {
            const auto& ball = *o->getComponent<iron::SphereCollider>();
            clearance(o, ball, [&](glm::vec3 p, glm::vec3 scale) { return glm::length(p) - ball.radius * scale.x; });
        }
        for (const ObjectRef& o : carrying<iron::CapsuleCollider>(root)) {
            const auto& cap = *o->getComponent<iron::CapsuleCollider>();
            clearance(o, cap, [&](glm::vec3 p, glm::vec3 scale) {
                const int axis = cap.direction;
                const float half = glm::max(0.0f, cap.height * scale[axis] * 0.5f - cap.radius * scale.x);
                p[axis] -= glm::clamp(p[axis], -half, half);
                return glm::length(p) - cap.radius * scale.x;
            });
        }
        EXPECT_GT(solids, 0) << "every form has a solid collider";
    }
}

// Every form is the player: each carries the tag and hit points, a hit on any form counts against
// the one health, and that health carries over a form switch in both directions.
TEST_F(ShippedLevelTest, EveryFormIsThePlayerWithOneHealthAcrossSwitches) {
    load(5);
    auto& player = *world.findWithTag("controls")->getComponent<RoboTransformControler_KR38>();
    for (const ObjectRef& form : player.players) {
        EXPECT_EQ(form->tag(), "Player") << form->name();
        EXPECT_TRUE(form->getComponent<DamageManager>()) << form->name();
    }
    ObjectRef robot = at("/robot");
    ASSERT_TRUE(call(*robot->getComponent<DamageManager>(), "ApplyDamage", 300));
    EXPECT_EQ(robot->getComponent<DamageManager>()->HP, 1700);

    ASSERT_TRUE(call(player, "start_transformationto_Obj", std::string("helicopter")));
    seconds(4.0);
    ObjectRef heli = at("/helicopter");
    ASSERT_EQ(player.getcurrent_objplayer(), heli);
    EXPECT_EQ(heli->getComponent<DamageManager>()->HP, 1700) << "the switch keeps the player's points";
    ASSERT_TRUE(call(*heli->getComponent<DamageManager>(), "ApplyDamage", 200));

    ASSERT_TRUE(call(player, "start_transformationto_Obj", std::string("robot")));
    seconds(4.0);
    ASSERT_EQ(player.getcurrent_objplayer(), robot);
    EXPECT_EQ(robot->getComponent<DamageManager>()->HP, 1500) << "and brings the helicopter's hit back";

    // The rest of the player's points go in the next form too: the failure dialog opens.
    ASSERT_TRUE(call(player, "start_transformationto_Obj", std::string("car")));
    seconds(4.0);
    ObjectRef car = at("/car");
    ASSERT_TRUE(call(*car->getComponent<DamageManager>(), "ApplyDamage", 1500));
    EXPECT_TRUE(at("/Canvas/failed")->activeSelf());
    EXPECT_EQ(failReason(), "Your robot was destroyed");
    EXPECT_TRUE(logHas("attacked!!!"));
    expectClean();
}

// Nothing falls for ever: below the floor under the ground the current form fails the level once,
// and any other moving body is removed.
TEST_F(ShippedLevelTest, TheFloorUnderTheGroundFailsThePlayerAndRemovesAnythingElse) {
    load(0);
    ObjectRef crate = object("Crate");
    crate->addComponent<RigidBody>()->mass = 10.0f;
    crate->addComponent<BoxCollider>();
    crate->transform().setPosition({600, -45, 0});  // past the ground's edge, falling
    seconds(1.5);
    EXPECT_FALSE(world.get(crate)) << "removed once under the floor";
    EXPECT_FALSE(at("/Canvas/failed")->activeSelf());

    ObjectRef robot = at("/robot");
    robot->transform().setPosition({600, -60, 0});
    frames(2);
    EXPECT_TRUE(at("/Canvas/failed")->activeSelf());
    EXPECT_EQ(failReason(), "You left the city");
    EXPECT_TRUE(logHas("fell"));
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(world.get(robot)) << "the player is not removed";
    const std::vector<std::string> recorded = events();
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "level_started_GamePlay_Fail_0"), 1) << "asked for once";
    expectClean();
}

TEST_F(ShippedLevelTest, SoldiersFaceTheRobotWhenItComesNearAndShootAtIt) {
    load(0);
    const ObjectRef group = at("/Enemy1");
    ASSERT_TRUE(group->activeInHierarchy());
    const std::vector<ObjectRef> soldiers = carrying<ironshift::EnemyShoot>(group);
    ASSERT_EQ(soldiers.size(), 2u);
    for (const ObjectRef& s : soldiers) {
        EXPECT_TRUE(s->getComponent<ironshift::ShooterHealth1>());
        EXPECT_TRUE(s->transform().find("Rifle")->getComponent<ironshift::WeaponController11>());
    }
    // At the start the player and the hidden vehicles are out of their sight: they hold fire.
    seconds(3.0);
    EXPECT_EQ(logCount("firebuttonin2"), 0) << "nothing to shoot at yet";

    // The robot walks up to 20 m from the group; the soldiers turn to it and open fire.
    ObjectRef robot = at("/robot");
    robot->transform().setPosition(group->transform().position() + glm::vec3(0, 0.5f, -20));
    const int hpBefore = robot->getComponent<DamageManager>()->HP;
    seconds(4.0);
    for (const ObjectRef& s : soldiers) {
        const glm::vec3 toRobot = robot->transform().position() - s->transform().position();
        const glm::vec3 facing = s->transform().forward();
        EXPECT_GT(glm::dot(glm::normalize(glm::vec3(toRobot.x, 0, toRobot.z)), facing), 0.99f) << s->name();
        EXPECT_NEAR(facing.y, 0.0f, 1e-4f) << "no tilt";
    }
    EXPECT_LT(robot->getComponent<DamageManager>()->HP, hpBefore) << "their rounds hit the robot";
    expectClean();
}

TEST_F(ShippedLevelTest, TheRobotWalkingIntoASoldierKillsItWithItsHand) {
    load(0);
    const ObjectRef soldier = at("/Enemy1/Shooter1");
    ASSERT_TRUE(soldier->activeInHierarchy());
    const ObjectRef rifle = at("/Enemy1/Shooter1/Rifle");
    Animator& anim = *soldier->getComponent<Animator>();
    // Nothing in the level lowers a soldier's bar, so it shows empty: a touch of the hand kills.
    EXPECT_EQ(at("/Enemy1/Shooter1/HealthBar")->getComponent<Image>()->fillAmount, 0.0f);

    // The robot stands 8 m off, facing the soldier, and walks at it on the stick.
    ObjectRef robot = at("/robot");
    const glm::vec3 s = soldier->transform().position();
    robot->transform().setPosition(s + glm::vec3(0, 0.5f, -8));
    faceRobot(s);
    frames(1);
    TouchJoystick& stick = *at("/Canvas/playerjoystick")->getComponent<TouchJoystick>();
    stick.setVertical(1.0f);
    const double start = world.time().time;
    while (soldier->getComponent<ironshift::ShooterHealth1>() && world.time().time < start + 3.0) frames(1);
    stick.release();
    ASSERT_FALSE(soldier->getComponent<ironshift::ShooterHealth1>()) << "the hand never reached the soldier";
    EXPECT_GT(glm::distance(robot->transform().position(), s + glm::vec3(0, 0.5f, -8)), 4.0f) << "it walked";
    EXPECT_TRUE(logHas("Collider:PlayerHand"));
    EXPECT_EQ(anim.triggerCount("Dead"), 1);
    EXPECT_FALSE(world.get(rifle)) << "its weapon is gone";
    EXPECT_TRUE(at("/Enemy1/Shooter2")->getComponent<ironshift::ShooterHealth1>()) << "its neighbour lives";

    seconds(4.5);
    EXPECT_TRUE(world.get(soldier)) << "the body stays a while";
    const ObjectRef body = soldier->transform().find("SoldierModel");
    ASSERT_TRUE(body);
    EXPECT_NEAR(glm::dot(body->transform().up(), glm::vec3(0, 1, 0)), 0.0f, 1e-3f) << "lying on the ground";
    seconds(1.0);
    EXPECT_FALSE(world.get(soldier)) << "removed 5 s after its death";
    expectClean();
}

}  // namespace combattest
