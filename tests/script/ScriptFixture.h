/*
 * Lets a test play scenario text against a live world and then check what the text did. ScriptTest
 * makes a temporary data folder, builds a world over it with Probe as the registered type, and
 * hands the text to a new ScenarioRunner for each run. Probe's members are published by name in
 * describe and registerTypes; the outcome is read from the returned report, from failures() or
 * straight from probe(). A run has to come before failures().
 */
#pragma once
// A runtime over the small scenes in tests/script/scenes, with a test component (Probe) that has
// one field of each kind, methods of each argument kind and two shared statics, and a scenario
// runner to drive it.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/host/DataFolder.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/script/ScenarioRunner.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Text.h"

namespace scripttest {

using namespace iron;

class Probe : public Component {
public:
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};
    ObjectRef buddy;
    Ref<Text> caption;
    std::vector<ObjectRef> items;

    // Static, so both outlive a scene and its Probe objects; the reset registered in registerTypes
    // puts them back to their starting values.
    static int shared;
    static bool paused;

    void onStart() { started = true; }
    void onFrame() {
        ++frames;
        if (world().input().backPressed()) ++escapes;
    }

    void bump() { ++count; }
    void add(int n) { count += n; }
    void scale(float f) { speed *= f; }
    void rename(std::string s) { label = std::move(s); }
    void point(ObjectRef o) { buddy = o; }
    void note(std::string line) { log(line); }
    void send(std::string name) { world().services().get<Analytics>().logEvent(name, time().time); }
    void breakdown() { throw std::runtime_error("the probe broke"); }
    void lose() { throw MissingReference("the probe lost its buddy"); }
    void pause() { world().time().timeScale = 0.0f; }
    void quit() { world().requestQuit(); }
    void next() { world().loadScene(1); }
    void hide() { object().setActive(false); }

    // The three private members can be bound here because describe is a member itself; they go in
    // as state, apart from the fields.
    static void describe(TypeBuilder<Probe>& t) {
        t.name("Probe")
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("flag", &Probe::flag)
            .field("label", &Probe::label)
            .field("offset", &Probe::offset)
            .field("buddy", &Probe::buddy)
            .field("caption", &Probe::caption)
            .field("items", &Probe::items)
            .state("frames", &Probe::frames)
            .state("started", &Probe::started)
            .state("escapes", &Probe::escapes)
            .method("bump", &Probe::bump)
            .method("add", &Probe::add)
            .method("scale", &Probe::scale)
            .method("rename", &Probe::rename)
            .method("point", &Probe::point)
            .method("note", &Probe::note)
            .method("send", &Probe::send)
            .method("breakdown", &Probe::breakdown)
            .method("lose", &Probe::lose)
            .method("pause", &Probe::pause)
            .method("quit", &Probe::quit)
            .method("next", &Probe::next)
            .method("hide", &Probe::hide);
    }
    static void registerTypes(TypeRegistry& registry) {
        registry.add<Probe>();
        registry.addStatic("Probe", "shared", &Probe::shared);
        registry.addStatic("Probe", "paused", &Probe::paused);
        // A static added to Probe has to be set here as well, or its value carries over from
        // before the reset.
        registry.addStaticReset([] {
            shared = 0;
            paused = false;
        });
    }

private:
    int frames = 0;
    int escapes = 0;
    bool started = false;
};

// Inline, so that source files including this header share one definition instead of clashing at
// link time.
inline int Probe::shared = 0;
inline bool Probe::paused = false;

inline std::filesystem::path scriptAssets() { return std::filesystem::path(IRONSHIFT_TEST_DIR) / "script"; }

// A new temporary folder, removed with the returned value.
inline std::optional<DataFolder> freshFolder() {
    Checked<DataFolder> f = DataFolder::temporary();
    // Throwing here means a returned optional holds a folder, so the ScriptTest constructor can
    // dereference it unchecked.
    if (!f) throw std::runtime_error(f.error());
    return std::move(f).value();
}

class ScriptTest : public ::testing::Test {
protected:
    // Members are built in declaration order, whatever is written here: folder has to stay
    // declared above runtime, whose config reads its path. Destruction runs the other way, so the
    // folder goes last.
    ScriptTest() : folder(freshFolder()), runtime(config(folder->path())) {}

    static WorldConfig config(const std::filesystem::path& dataDir) {
        WorldConfig c;
        c.assetDir = scriptAssets();
        c.dataDir = dataDir;
        c.registerGame = &Probe::registerTypes;
        c.logToStderr = false;
        return c;
    }

    // Runs a whole scenario on a fresh runner; the scene "Basic" is loaded first unless told not to.
    const ScenarioReport& run(const std::string& text, bool loadBasic = true) {
        // Replaces the previous runner, so a report reference kept from an earlier run must not be
        // used after this. Set screenshot before calling run, as it is handed over here.
        runner.emplace(runtime.world(), ScenarioOptions{"test.scn", screenshot, {}, {}, {}, {}});
        if (loadBasic) runner->runLine(0, "scene Basic");
        return runner->run(text);
    }
    // The failure lines of the last run, one string for readable assertion messages.
    std::string failures() const {
        std::string out;
        for (const auto& f : runner->report().failures) out += f + "\n";
        return out;
    }
    // Looked up on every call, so it follows a scene change. Neither step is checked for null: the
    // scene must hold an object named Logic with a Probe on it.
    Probe& probe() { return *runtime.world().find("Logic")->getComponent<Probe>(); }

    std::optional<DataFolder> folder;
    WorldBuilder runtime;
    std::function<Checked<void>(const std::filesystem::path&)> screenshot;
    std::optional<ScenarioRunner> runner;
};

}  // namespace scripttest
