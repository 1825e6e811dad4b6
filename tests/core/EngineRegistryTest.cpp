// The engine registry: services by type, systems in the frame's phases.

#include "CoreFixture.h"

namespace coretest {
namespace {

// A system that writes its hooks into the trace, and what it saw of the input state.
class PhaseProbe : public System {
public:
    explicit PhaseProbe(std::string name) : name_(std::move(name)) {}
    void inputPhase(World& world) override {
        trace().push_back(name_ + ".input" + (world.input().keyDown(Key::Space) ? " space" : ""));
    }
    void physicsStep(World&, float dt) override { trace().push_back(name_ + ".physics " + std::to_string(dt).substr(0, 4)); }
    void frameEnd(World&) override { trace().push_back(name_ + ".end"); }
    void render(World&, const Viewport& v) override { trace().push_back(name_ + ".render " + std::to_string(v.width)); }
    void overlay(World&, const Viewport&) override { trace().push_back(name_ + ".overlay"); }

private:
    std::string name_;
};

// Something reached through an interface, as the app's event pump reaches its handlers.
class Listener {
public:
    virtual ~Listener() = default;
    virtual int id() const = 0;
};
class ListeningSystem : public System, public Listener {
public:
    explicit ListeningSystem(int id) : id_(id) {}
    int id() const override { return id_; }

private:
    int id_;
};
// The interface first: its System part does not sit at the start of the object.
class InterfaceFirstSystem : public Listener, public System {
public:
    int id() const override { return 11; }
};
struct Settings {
    int volume = 3;
};

TEST_F(CoreTest, SystemsRunInTheFramePhasesInTheOrderProvided) {
    ObjectRef o = make("a");
    tracer(o);
    world.addSystem(std::make_shared<PhaseProbe>("first"));
    world.services().provide(std::make_shared<PhaseProbe>("second"));
    takeTrace();
    world.input().queueKeyDown(Key::Space);  // the snapshot is taken before the input phase
    world.step(0.02f);
    world.services().runRender(world, {0, 0, 1280, 720});
    world.services().runOverlay(world, {0, 0, 1280, 720});
    // provide<PhaseProbe> replaced the system added under the same type, in its place.
    const std::vector<std::string> expected{"a.start", "a.physics",  "second.physics 0.02", "second.input space", "a.frame",
                                            "a.late",  "second.end", "second.render 1280",  "second.overlay"};
    EXPECT_EQ(takeTrace(), expected);
}

TEST_F(CoreTest, RegistryFindsByTypeByBaseAndThroughInterfaces) {
    EngineRegistry& engine = world.services();
    EXPECT_EQ(engine.find<Settings>(), nullptr);
    EXPECT_THROW(engine.get<Settings>(), MissingReference);
    engine.provide(std::make_shared<Settings>());
    EXPECT_EQ(world.services().get<Settings>().volume, 3);

    engine.addSystem(std::make_shared<ListeningSystem>(7));
    engine.provide<Listener>(std::make_shared<ListeningSystem>(9));  // kept under the interface: no phases
    ASSERT_NE(world.findSystem<ListeningSystem>(), nullptr);
    EXPECT_EQ(world.findSystem<ListeningSystem>()->id(), 7);
    EXPECT_EQ(engine.find<Listener>()->id(), 9);  // the exact type wins over a system that is one
    std::vector<Listener*> all = engine.all<Listener>();
    ASSERT_EQ(all.size(), 1u);  // only systems take part in all<>
    EXPECT_EQ(all[0]->id(), 7);

    auto second = std::make_shared<InterfaceFirstSystem>();
    engine.addSystem(second);
    EXPECT_EQ(engine.find<InterfaceFirstSystem>(), second.get());
    EXPECT_EQ(engine.shared<InterfaceFirstSystem>(), second);

    engine.remove<Settings>();
    EXPECT_EQ(engine.find<Settings>(), nullptr);
    EXPECT_EQ(engine.size(), 3u);
}

// A system that provides another one from inside a phase: the new one joins from the next phase.
class Installer : public System {
public:
    void physicsStep(World& world, float) override {
        if (!world.findSystem<PhaseProbe>()) world.addSystem(std::make_shared<PhaseProbe>("late"));
    }
};

TEST_F(CoreTest, ASystemProvidedDuringAPhaseJoinsFromTheNextOne) {
    world.addSystem(std::make_shared<Installer>());
    world.step(0.02f);
    EXPECT_EQ(takeTrace(), (std::vector<std::string>{"late.input", "late.end"}));
}

}  // namespace
}  // namespace coretest
