#pragma once
// A headless world with the platform's and the game's types, an in-memory settings store, an
// in-memory analytics sink and a link recorder as services, the shared statics at their
// program-start values, and frames of 1/60 s.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/core/World.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/sdk/JsonlAnalytics.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/storage/SettingsStore.h"
#include "support/HeadlessGameTest.h"

namespace gametest {

using namespace iron;

// An analytics SDK that fails on every event.
class ThrowingAnalytics : public Analytics {
public:
    void logEvent(std::string_view name, double) override {
        attempts_.emplace_back(name);
        throw std::runtime_error("analytics backend unreachable");
    }
    const std::vector<std::string>& events() const override { return none_; }
    const std::vector<std::string>& attempts() const { return attempts_; }

private:
    std::vector<std::string> attempts_;
    std::vector<std::string> none_;
};

// Stands in for the scene loader: records the loads asked for and rebuilds the scene through
// `build`, so a reload starts the components afresh as a real load would.
class FakeScenes : public SceneSource {
public:
    std::vector<std::string> names{"Launch",           "MainMenu3",        "ModeSelection", "LevelSelection",
                                   "MissionOneLevels", "MissionTwoLevels", "The City 1"};
    std::vector<int> loads;
    std::function<void(World&, int)> build;

    int sceneCount() const override { return static_cast<int>(names.size()); }
    std::string sceneName(int index) const override {
        return index >= 0 && index < sceneCount() ? names[static_cast<std::size_t>(index)] : std::string();
    }
    int sceneIndex(std::string_view name) const override {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) return static_cast<int>(i);
        }
        return -1;
    }
    bool loadScene(World& world, int index) override {
        loads.push_back(index);
        world.unloadScene();
        world.setActiveScene(index);
        World::Construction building(world);
        if (build) build(world, index);
        return true;
    }
};

class GameTest : public testsupport::HeadlessGameTest {
protected:
    // An object with a component of type T; the component is returned.
    template <class T>
    T& make(const std::string& name, ObjectRef parent = {}) {
        ObjectRef o = world.createObject(name, parent);
        return *o->addComponent<T>();
    }
};

}  // namespace gametest
