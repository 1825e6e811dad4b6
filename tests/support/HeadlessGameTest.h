#pragma once
// A headless world with the platform's and the game's types, an in-memory settings store,
// analytics sink, link opener and house ads, the shared statics at their program-start values,
// and frames of 1/60 s, built as every run builds its world. The game's test fixtures build on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/core/World.h"
#include "platform/sdk/HouseAds.h"
#include "platform/sdk/JsonlAnalytics.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/storage/SettingsStore.h"

namespace testsupport {

using namespace iron;

inline constexpr float kFrame = 1.0f / 60.0f;

class HeadlessGameTest : public ::testing::Test {
protected:
    HeadlessGameTest() = default;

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
    // A shared static, by class and field name.
    template <class V>
    V staticValue(const std::string& owner, const std::string& name) {
        const StaticInfo* s = registry.findStatic(owner, name);
        if (s == nullptr) throw std::logic_error("no static " + owner + "." + name);
        const FieldValue value = s->get();
        const V* v = value.template as<V>();
        if (v == nullptr) throw std::logic_error("static " + owner + "." + name + " has another type");
        return *v;
    }
    // Calls a registered method by name, as a button or the scenario runner would.
    bool call(Component& c, const std::string& method, const MethodArg& arg = {}) { return world.callMethod(c, method, arg); }

    const std::vector<std::string>& logLines() { return world.log().lines(); }
    bool logHas(const std::string& line) { return logCount(line) > 0; }
    int logCount(const std::string& line) { return static_cast<int>(std::count(logLines().begin(), logLines().end(), line)); }
    // Log lines that hold `part`.
    std::vector<std::string> logWith(const std::string& part) {
        std::vector<std::string> out;
        for (const std::string& l : logLines()) {
            if (l.find(part) != std::string::npos) out.push_back(l);
        }
        return out;
    }
    std::vector<std::string> events() const { return analytics->events(); }

    static WorldConfig headless() {
        WorldConfig config;
        config.registerGame = ironshift::registerGameTypes;
        return config;
    }

    WorldBuilder built{headless()};
    TypeRegistry& registry = built.types();
    World& world = built.world();
    std::shared_ptr<SettingsStore> store = built.settings();
    std::shared_ptr<JsonlAnalytics> analytics = built.analytics();
    std::shared_ptr<RecordingLinkOpener> links = built.recordedLinks();
    std::shared_ptr<HouseAds> ads = built.houseAds();
};

}  // namespace testsupport
