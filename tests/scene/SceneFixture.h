/*
 * Gives scene loading tests two components, a shared trace of handler calls and a fixture that
 * owns a world. The descriptions of the components expose their members under the names that scene
 * text uses. Probe's handlers append to the trace as the world runs them, so a test can load text
 * and then check field values as well as handler order. World, type registry and loader all hang
 * on one WorldBuilder, so a type registered in its config is known to the loader too.
 */
#pragma once
// Test components covering every editor field kind, and a world with a loader on the test assets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformTypes.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace scenetest {

using namespace iron;

// What handlers saw, as "<label>.<handler> <detail>".
inline std::vector<std::string>& trace() {
    // One vector for the whole test program, however many files include this header. It outlives
    // each test, which is why the fixture's constructor clears it.
    static std::vector<std::string> t;
    return t;
}

class Marker : public Component {
public:
    int id = 0;
    static void describe(TypeBuilder<Marker>& t) { t.name("Marker").field("id", &Marker::id); }
};

// One field of each kind, an array of each reference kind, and methods of each argument kind.
class Probe : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{0.0f};
    ObjectRef target;
    Ref<Probe> buddy;
    Ref<Component> part;  // a base type: the file names the component
    AudioClip clip;
    Sprite icon;
    TemplateRef prefab;
    MethodBinding action;
    std::vector<int> numbers;
    std::vector<ObjectRef> targets;
    std::vector<Ref<Marker>> markers;
    std::vector<AudioClip> clips;
    std::vector<TemplateRef> prefabs;
    std::vector<MethodBinding> actions;
    std::vector<glm::vec3> points;

    // From here to pings, the members record what the methods below received. Only hits is
    // described, and as state rather than as a field; the others can be read just from C++.
    int hits = 0;
    float pushed = 0.0f;
    std::string said;
    ObjectRef picked;
    bool toggled = false;
    int pings = 0;

    void ping() { ++pings; }
    // hit and push add up, so calls with 2 and 3 leave 5, while say, pick and toggle keep the last
    // argument alone. A call made twice by mistake shows in the sums and in pings.
    void hit(int amount) { hits += amount; }
    void push(float amount) { pushed += amount; }
    void say(std::string word) { said = std::move(word); }
    void pick(ObjectRef o) { picked = o; }
    void toggle(bool on) { toggled = on; }

    void onLoad() {
        // Shows which references are already filled when the handler runs. A Probe labelled "a"
        // with both empty, in scene 0, gives "a.load target=- buddy=- scene=0".
        trace().push_back(label + ".load target=" + (target ? target->name() : "-") + " buddy=" + (buddy ? buddy->label : "-") +
                          " scene=" + std::to_string(world().activeSceneIndex()));
    }
    void onEnable() { trace().push_back(label + ".enable"); }
    void onStart() { trace().push_back(label + ".start"); }

    static void describe(TypeBuilder<Probe>& t) {
        t.name("Probe")
            .field("flag", &Probe::flag)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("size", &Probe::size)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("target", &Probe::target)
            .field("buddy", &Probe::buddy)
            .field("part", &Probe::part)
            .field("clip", &Probe::clip)
            .field("icon", &Probe::icon)
            .field("prefab", &Probe::prefab)
            .field("action", &Probe::action)
            .field("numbers", &Probe::numbers)
            .field("targets", &Probe::targets)
            .field("markers", &Probe::markers)
            .field("clips", &Probe::clips)
            .field("prefabs", &Probe::prefabs)
            .field("actions", &Probe::actions)
            .field("points", &Probe::points)
            .state("hits", &Probe::hits)
            .method("ping", &Probe::ping)
            .method("hit", &Probe::hit)
            .method("push", &Probe::push)
            .method("say", &Probe::say)
            .method("pick", &Probe::pick)
            .method("toggle", &Probe::toggle);
    }
};

inline std::string testAssets() { return std::string(IRONSHIFT_TEST_DIR) + "/scene/assets"; }

class SceneTest : public ::testing::Test {
protected:
    SceneTest() { trace().clear(); }

    // Loads scene text named "Test.json"; expects it to load cleanly.
    void loadGood(const std::string& text) {
        // A failed ASSERT leaves this helper, not the test that called it. A test that must stop
        // there has to check HasFatalFailure itself.
        ASSERT_TRUE(loader.loadSceneText(world, text, "Test.json")) << lastError();
        ASSERT_TRUE(world.log().errors().empty()) << lastError();
    }
    std::string lastError() {
        const auto& e = world.log().errors();
        return e.empty() ? std::string("(no error)") : e.back();
    }
    template <class T>
    Ref<T> at(const std::string& path) {
        // A path that finds nothing gives an empty Ref, so a test can assert on the result without
        // looking up the object first.
        ObjectRef o = world.findByPath(path);
        return o ? o->getComponent<T>() : Ref<T>();
    }

    static WorldConfig config() {
        WorldConfig c;
        c.registerGame = [](TypeRegistry& r) {
            r.add<Probe>();
            r.add<Marker>();
        };
        return c;
    }

    // The order of these members matters. They are built from top to bottom: registry and world
    // refer into built, and loader is given registry.
    WorldBuilder built{config()};
    TypeRegistry& registry = built.types();
    World& world = built.world();
    SceneLoader loader{registry, testAssets()};
};

}  // namespace scenetest
