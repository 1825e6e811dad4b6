#pragma once
// A world with every platform type registered, a damage recorder standing in for the game's
// DamageManager, and helpers for ground, bodies and frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformTypes.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace packagestest {

using namespace iron;

// Answers "ApplyDamage" as the game's hit-point component does, and counts what it took.
class DamageLog : public Component {
public:
    int hits = 0;
    int total = 0;
    void ApplyDamage(int damage) {
        ++hits;
        total += damage;
    }
    static void describe(TypeBuilder<DamageLog>& t) { t.name("DamageLog").method("ApplyDamage", &DamageLog::ApplyDamage); }
};

class PackagesTest : public ::testing::Test {
protected:
    PackagesTest() = default;

    ObjectRef object(const std::string& name, glm::vec3 position = glm::vec3(0.0f), ObjectRef parent = {}) {
        ObjectRef o = world.createObject(name, parent);
        o->transform().setPosition(position);
        return o;
    }
    // A static box that takes damage.
    ObjectRef target(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
        ObjectRef o = object(name, position);
        o->addComponent<BoxCollider>()->size = size;
        o->addComponent<DamageLog>();
        return o;
    }
    ObjectRef ground(float halfWidth = 200.0f) {
        ObjectRef o = object("ground", {0.0f, -0.5f, 0.0f});
        o->addComponent<BoxCollider>()->size = {2.0f * halfWidth, 1.0f, 2.0f * halfWidth};
        return o;
    }
    // Whole frames of 0.02 s: one physics step each.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(0.02f);
    }
    int hitsOn(const ObjectRef& o) { return o->getComponent<DamageLog>()->hits; }

    static WorldConfig config() {
        WorldConfig c;
        c.registerGame = [](TypeRegistry& r) { r.add<DamageLog>(); };
        return c;
    }

    WorldBuilder built{config()};
    TypeRegistry& registry = built.types();
    World& world = built.world();
};

}  // namespace packagestest
