#pragma once
// A world with the physics types registered, helpers that build bodies and colliders the way
// scene files do, and a component that records the contacts it is told about.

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
#include "platform/physics/StaticBoxSet.h"

namespace physicstest {

using namespace iron;

inline constexpr float kGravity = 9.81f;

// Writes "<object> trigger <other>" or "<object> collision <other>" for every contact it hears.
class ContactLog : public Component {
public:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    void onTrigger(const Contact& c) { note("trigger", c); }
    void onCollision(const Contact& c) { note("collision", c); }
    static void describe(TypeBuilder<ContactLog>& t) { t.name("ContactLog"); }

    Contact last;

private:
    void note(const char* kind, const Contact& c) {
        last = c;
        lines().push_back(object().name() + " " + kind + " " + (c.other ? c.other->name() : std::string("?")));
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { ContactLog::lines().clear(); }

    // A root object at `position`.
    ObjectRef object(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
        ObjectRef o = world.createObject(name);
        o->transform().setPosition(position);
        return o;
    }
    // A dynamic box of edge `size`.
    Ref<RigidBody> box(const std::string& name, glm::vec3 position, float mass = 1.0f, glm::vec3 size = glm::vec3(1.0f)) {
        ObjectRef o = object(name, position);
        o->addComponent<BoxCollider>()->size = size;
        Ref<RigidBody> rb = o->addComponent<RigidBody>();
        rb->mass = mass;
        return rb;
    }
    // A static floor whose top face is at y = 0.
    ObjectRef ground(float halfWidth = 50.0f) {
        ObjectRef o = object("ground", {0.0f, -0.5f, 0.0f});
        o->addComponent<BoxCollider>()->size = {2.0f * halfWidth, 1.0f, 2.0f * halfWidth};
        return o;
    }
    // Runs whole frames of 0.02 s: one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(0.02f);
    }
    std::vector<std::string> takeLines() {
        auto l = ContactLog::lines();
        ContactLog::lines().clear();
        return l;
    }
    PhysicsWorld& physics() { return PhysicsWorld::of(world); }

    static WorldConfig config() {
        WorldConfig c;
        c.registerGame = [](TypeRegistry& r) { r.add<ContactLog>(); };
        return c;
    }

    WorldBuilder built{config()};
    TypeRegistry& registry = built.types();
    World& world = built.world();
};

}  // namespace physicstest
