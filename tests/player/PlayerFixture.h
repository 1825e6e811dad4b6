#pragma once
// A headless world for the player's forms: the platform's and the game's types, an in-memory
// settings store and analytics sink, the shared statics at their program-start values, and
// frames of 1/60 s.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/core/World.h"
#include "platform/sdk/JsonlAnalytics.h"
#include "platform/storage/SettingsStore.h"

namespace playertest {

using namespace iron;

inline constexpr float kFrame = 1.0f / 60.0f;

inline void expectNear(glm::vec3 actual, glm::vec3 wanted, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, wanted.x, eps);
    EXPECT_NEAR(actual.y, wanted.y, eps);
    EXPECT_NEAR(actual.z, wanted.z, eps);
}

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        registerPlatformTypes(registry);
        ironshift::registerGameTypes(registry);
        registry.resetStatics();
        world.services().provide<SettingsStore>(store);
        world.services().provide<Analytics>(analytics);
    }
    ~PlayerTest() override { registry.resetStatics(); }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    // Frames until game time has reached `seconds` (counted from now).
    void seconds(double s) {
        const double until = world.time().time + s - 1e-6;
        while (world.time().time < until) world.step(kFrame);
    }
    // A plain object, active or not.
    ObjectRef object(const std::string& name, bool active = true, ObjectRef parent = {}) {
        ObjectRef o = world.createObject(name, parent);
        o->setActive(active);
        return o;
    }
    // A readable field of a component, by its registry name.
    template <class V>
    V field(const Component& c, const std::string& name) {
        const FieldInfo* f = c.type().findField(name);
        if (f == nullptr) throw std::logic_error("no field " + name);
        const FieldValue value = f->get(c);
        const V* v = value.template as<V>();
        if (v == nullptr) throw std::logic_error("field " + name + " has another type");
        return *v;
    }
    // Calls a registered method by name, as a button or the scenario runner would.
    bool call(Component& c, const std::string& method, const MethodArg& arg = {}) { return world.callMethod(c, method, arg); }
    bool logHas(const std::string& line) const {
        for (const std::string& l : const_cast<World&>(world).log().lines()) {
            if (l == line) return true;
        }
        return false;
    }
    int logCount(const std::string& line) const {
        int n = 0;
        for (const std::string& l : const_cast<World&>(world).log().lines()) n += l == line ? 1 : 0;
        return n;
    }

    TypeRegistry registry;
    World world{registry};
    std::shared_ptr<SettingsStore> store = SettingsStore::inMemory(world.log());
    std::shared_ptr<JsonlAnalytics> analytics = std::make_shared<JsonlAnalytics>();
};

}  // namespace playertest
