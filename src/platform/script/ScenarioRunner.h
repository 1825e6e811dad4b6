#pragma once
// Runs a scenario: one command a line against a world, with a failure line for every
// expectation that did not hold and every line that could not be carried out. The format is in
// docs/scenarios.md. Input commands (press, hold, release, key, joystick) take effect in the next
// frame, as a player's would; the other commands act at once, between frames.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Checked.h"
#include "platform/core/World.h"
#include "platform/script/ScenarioExpect.h"
#include "platform/script/ScriptTokens.h"

namespace iron {

struct ScenarioOptions {
    // Names the scenario in failure lines ("level.scn:12: ...").
    std::string fileName = "scenario";
    // Takes a screenshot into `file`, or says why it could not; empty in a headless run.
    std::function<Checked<void>(const std::filesystem::path& file)> screenshot;
    // True when the run must end now (SIGINT, SIGTERM): no further frame or line runs.
    std::function<bool()> stopRequested;
    // Runs one game frame of `dt` seconds (a run that keeps its input steps through its builder);
    // empty: the world's own step.
    std::function<void(float dt)> stepFrame;
    // Called just before a `scene` line loads its scene, and after, with the scene when it loaded
    // (what keeps the run's input starts over there).
    std::function<void()> beforeSceneLoad;
    std::function<void(const std::string& scene)> sceneLoaded;
};

// What a scenario run found.
struct ScenarioReport {
    int passed = 0;  // expectations that held
    int failed = 0;  // lines that failed: expectations that did not hold and lines that could not run
    std::vector<std::string> failures;

    // "3 passed, 1 failed"
    std::string summary() const;
    // 0 when every line held, 1 otherwise.
    int exitStatus() const { return failed == 0 ? 0 : 1; }
};

class ScenarioRunner {
public:
    ScenarioRunner(World& world, ScenarioOptions options);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Runs every line of `text`, then finish().
    const ScenarioReport& run(std::string_view text);
    // Runs one line; lines are numbered from 1.
    void runLine(int number, std::string_view line);
    // Ends the run: input given after the last frame never took effect and fails its line.
    void finish();

    const ScenarioReport& report() const { return report_; }
    // The number of the line being run (or the last one run).
    int currentLine() const { return currentLine_; }
    // Called with each failure line as it is found (the program prints them at once).
    void setFailureListener(std::function<void(const std::string&)> listener) { listener_ = std::move(listener); }

private:
    using Line = ScriptLine;
    struct PendingInput {
        int line = 0;
        std::string what;
    };
    // Outcomes of input that ran inside a frame; shared with the queued actions, which may
    // outlive the runner inside the world.
    struct InputOutcomes {
        std::vector<std::pair<int, std::string>> refused;
    };
    using Command = void (ScenarioRunner::*)(const Line&);

    void failLine(int number, const std::string& reason);
    void pass() { ++report_.passed; }
    bool arity(const Line& line, std::size_t min, std::size_t max, const char* usage);
    void runFrames(int count, float dt);
    void queueInput(const Line& line, std::string what, std::function<std::string()> action);
    std::string word(const Line& line, std::size_t i) const;

    // Commands that change the game.
    void cmdScene(const Line& line);
    void cmdFrames(const Line& line);
    void cmdSeconds(const Line& line);
    void cmdPress(const Line& line);
    void cmdHold(const Line& line);
    void cmdRelease(const Line& line);
    void cmdKey(const Line& line);
    void cmdPad(const Line& line);
    void cmdJoystick(const Line& line);
    void cmdCall(const Line& line);
    void cmdSet(const Line& line);
    void cmdSetting(const Line& line);
    void cmdScreenshot(const Line& line);

    // `expect ...`: ScenarioExpect.
    void cmdExpect(const Line& line) { expect_.run(line); }

    World& world_;
    ScenarioOptions options_;
    ScenarioReport report_;
    std::function<void(const std::string&)> listener_;
    std::vector<PendingInput> sinceLastFrame_;
    std::shared_ptr<InputOutcomes> outcomes_ = std::make_shared<InputOutcomes>();
    bool stopped() const { return options_.stopRequested && options_.stopRequested(); }

    int currentLine_ = 0;
    ScenarioExpect expect_;
};

}  // namespace iron
