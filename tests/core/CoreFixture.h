#pragma once
// Test components that write what happens to them into one trace, and a world to run them in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace coretest {

using namespace iron;

// Every call of every Tracer lands here, as "<object>.<handler>".
inline std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

class Tracer : public Component {
public:
    std::string label;
    ObjectRef other;
    int hits = 0;
    bool pingFromNextFrame = false;  // the next frame handler makes a zero-delay call of ping

    void onLoad() { note("load"); }
    void onEnable() { note("enable"); }
    void onStart() { note("start"); }
    void onFrame() {
        note("frame");
        if (pingFromNextFrame) {
            pingFromNextFrame = false;
            invoke("ping", 0.0f);
        }
    }
    void onPhysicsStep() { note("physics"); }
    void onLateFrame() { note("late"); }
    void onDisable() { note("disable"); }
    void onDestroy() { note("destroy"); }

    void ping() { note("ping"); }
    void hit(int amount) { hits += amount; note("hit " + std::to_string(amount)); }
    // Leaves a note on both sides of each wait, so the trace shows at which step the routine
    // resumed: after one second, then after one more frame.
    TimedRoutine twoWaits() {
        note("routine begin");
        co_await waitSeconds(1.0f);
        note("routine after 1s");
        co_await waitFrame();
        note("routine after frame");
    }

    static void describe(TypeBuilder<Tracer>& t) {
        t.name("Tracer")
            .field("label", &Tracer::label)
            .field("other", &Tracer::other)
            .state("hits", &Tracer::hits)
            .method("ping", &Tracer::ping)
            .method("hit", &Tracer::hit)
            .method("twoWaits", &Tracer::twoWaits);
    }

private:
    // An empty label falls back to the object's name: on an object "a", onStart leaves "a.start".
    void note(const std::string& what) { trace().push_back((label.empty() ? object().name() : label) + "." + what); }
};

// A component with a frame handler that follows a reference that may be gone.
class Follower : public Component {
public:
    ObjectRef target;
    Ref<Tracer> buddy;
    int framesRun = 0;
    int stepsReached = 0;

    // Counts before and after the dereference, so framesRun minus stepsReached is the number of
    // frames cut short by a missing target.
    void onFrame() {
        ++framesRun;
        target->transform().translate({0, 0, 1});  // throws once target is gone
        ++stepsReached;
    }

    static void describe(TypeBuilder<Follower>& t) {
        t.name("Follower").field("target", &Follower::target).field("buddy", &Follower::buddy).state("stepsReached", &Follower::stepsReached);
    }
};

// A component without any handler.
class Inert : public Component {
public:
    float value = 0;
    static void describe(TypeBuilder<Inert>& t) { t.name("Inert").field("value", &Inert::value); }
};

class CoreTest : public ::testing::Test {
protected:
    CoreTest() {
        registry.add<Tracer>();
        registry.add<Follower>();
        registry.add<Inert>();
        // The list outlives each fixture, so lines left by an earlier test are dropped here.
        trace().clear();
    }

    ObjectRef make(const std::string& name, ObjectRef parent = {}) { return world.createObject(name, parent); }
    Ref<Tracer> tracer(ObjectRef o) { return o->addComponent<Tracer>(); }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    std::vector<std::string> takeTrace() {
        auto t = trace();
        trace().clear();
        return t;
    }

    TypeRegistry registry;
    // Takes the registry, which must stay declared above it: members are built in order and
    // destroyed in reverse.
    World world{registry};
};

}  // namespace coretest
