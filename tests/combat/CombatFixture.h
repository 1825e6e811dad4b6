#pragma once
// Fixtures for combat. CombatTest is a bare headless world with physics. CombatLevelTest is the
// player's level fixture with what a shot needs besides: the dialogs' own objects, the wreck
// handler on "controls" with an explosion and a three-part wreck model, a "rocketnozzle" with a
// Rocketbombing on every form, whose rockets carry 300 points of damage, and an animation
// controller on the robot.

#include <string>
#include <vector>

#include "player/LevelFixture.h"

#include "game/combat/DamageManager.h"
#include "game/combat/RocketColisionChecker.h"
#include "game/combat/Rocketbombing.h"
#include "game/level/GameDialogs_KR38.h"
#include "platform/packages/ProjectileDamage.h"
#include "platform/packages/ProjectileMover.h"
#include "platform/packages/StraightMover.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"

namespace combattest {

using namespace iron;
using ironshift::RoboTransformControler_KR38;
using testsupport::kFrame;

inline void expectNear(glm::vec3 actual, glm::vec3 wanted, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, wanted.x, eps);
    EXPECT_NEAR(actual.y, wanted.y, eps);
    EXPECT_NEAR(actual.z, wanted.z, eps);
}

namespace detail {
inline int countIn(const ObjectRef& o, const std::string& name) {
    int n = o->name() == name ? 1 : 0;
    for (const ObjectRef& child : o->transform().children()) n += countIn(child, name);
    return n;
}
}  // namespace detail

// How many objects of the scene (templates excluded) carry this name.
inline int countNamed(World& world, const std::string& name) {
    int n = 0;
    for (const ObjectRef& root : world.roots()) n += detail::countIn(root, name);
    return n;
}

class CombatTest : public testsupport::HeadlessGameTest {
protected:

    template <class T>
    T& make(const std::string& name, glm::vec3 at = glm::vec3(0.0f), ObjectRef parent = {}) {
        ObjectRef o = world.createObject(name, parent);
        o->transform().setPosition(at);
        return *o->addComponent<T>();
    }
    // An object of `tag` with hit points and a box one unit across.
    ObjectRef vehicle(const std::string& name, const std::string& tag, glm::vec3 at) {
        ObjectRef o = world.createObject(name);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider>();
        o->addComponent<ironshift::DamageManager>();
        return o;
    }
    int countNamed(const std::string& name) { return combattest::countNamed(world, name); }
};

class CombatLevelTest : public playertest::LevelTest {
protected:
    void startCombatLevel(int levelIndex = 0) {
        startLevel(levelIndex);
        completeDialogs();
        ObjectRef controls = c->objectRef();
        wrecks = &*controls->addComponent<ironshift::RocketColisionChecker>();
        wrecks->bulletCarExplosion = TemplateRef{world.createTemplateObject("Explosion")};
        ObjectRef model = world.createTemplateObject("Wreck");
        model->addComponent<BoxCollider>();
        for (const char* part : {"Door", "Wheel"}) {
            ObjectRef p = world.createTemplateObject(part, model);
            p->transform().setLocalPosition({part[0] == 'D' ? 1.5f : -1.5f, 0.5f, 0.0f});
            p->addComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        }
        world.get(model->transform().children()[1])->addComponent<RigidBody>()->mass = 5.0f;  // a part with a body of its own
        wrecks->dummyCar = TemplateRef{model};

        rocket = world.createTemplateObject("Rocket");
        rocket->addComponent<RigidBody>()->useGravity = false;
        rocket->addComponent<SphereCollider>()->radius = 0.2f;
        rocket->addComponent<ProjectileDamage>()->Damage = 300;
        StraightMover& mover = *rocket->addComponent<StraightMover>();
        mover.Speed = 0.0f;
        mover.LifeTime = 5.0f;
        for (ObjectRef form : c->players) {
            ObjectRef nozzle = world.createObject("rocketnozzle", form);
            nozzle->transform().setLocalPosition({0.0f, 1.0f, 1.0f});
            auto& rockets = *nozzle->addComponent<ironshift::Rocketbombing>();
            rockets.bullet = TemplateRef{rocket};
            rockets.muzzlePoint = nozzle;
            rockets.speed = 40.0f;
            rockets.rocketsound = AudioClip{"rocket"};
            rockets.player = Ref<AudioSource>(sound->handle());
        }
        robotAnimator = &*robot->addComponent<Animator>();
    }

    // The fire button, pressed between frames.
    void fire() {
        firedAt = world.time().time;
        ASSERT_TRUE(call(*c, "onfire"));
    }
    // Frames until `s` seconds after the shot; a dialog that stops time ends the wait.
    void untilAfterShot(double s) {
        while (world.time().time < firedAt + s - 1e-6 && world.time().timeScale > 0.0f) world.step(kFrame);
    }
    int countNamed(const std::string& name) { return combattest::countNamed(world, name); }
    int monsters() { return RoboTransformControler_KR38::Monsterhitcount; }
    int cars() { return RoboTransformControler_KR38::carshitcount; }
    bool won() { return dialogs->success->activeSelf(); }
    int eventCount(const std::string& name) {
        const auto e = events();
        return static_cast<int>(std::count(e.begin(), e.end(), name));
    }

    ironshift::RocketColisionChecker* wrecks = nullptr;
    Animator* robotAnimator = nullptr;
    ObjectRef rocket;
    double firedAt = 0.0;

private:
    void completeDialogs() {
        dialogs->DirectionPanal = object("DirectionPanal");
        dialogs->DialogMission = object("DialogMission", false);
        dialogs->success = object("success", false);
        dialogs->failed = object("failed", false);
        dialogs->timesup = object("timesup", false);
        dialogs->gameover = object("gameover", false);
        dialogs->paused = object("paused", false);
        dialogs->DiagetHealth = object("DiagetHealth", false);
        dialogs->GetMoreNitros = object("GetMoreNitros", false);
        dialogs->zoomSprite = object("zoomSprite");
        dialogs->lvlfail = AudioClip{"level_fail"};
        failSting = &*camera->addComponent<AudioSource>();
    }

protected:
    // How often the failure dialog was opened: its sting plays once per opening.
    int failureOpenings() const { return failSting->oneShotCount(AudioClip{"level_fail"}); }

private:
    AudioSource* failSting = nullptr;
};

}  // namespace combattest
