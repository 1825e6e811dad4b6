#pragma once
// The expectations of a scenario (`expect ...`, docs/scenarios.md): each compares what the game
// holds now with what the line says, and counts as passed or fails its line with what was
// expected and what was found. The runner hands it every expect line; the log's and the
// analytics' cursors (each expectation looks after the previous match) live here.

#include <cstddef>
#include <functional>
#include <string>

#include "platform/script/ScriptTokens.h"

namespace iron {

class World;

class ScenarioExpect {
public:
    // Where the outcomes go: a held expectation counts, a failed one fails its line with a reason.
    struct Verdicts {
        std::function<void()> pass;
        std::function<void(int line, const std::string& reason)> fail;
    };

    ScenarioExpect(World& world, Verdicts verdicts) : world_(world), verdicts_(std::move(verdicts)) {}

    // Runs one `expect ...` line.
    void run(const ScriptLine& line);

private:
    using Line = ScriptLine;
    using Kind = void (ScenarioExpect::*)(const Line&);

    void failLine(int number, const std::string& reason) { verdicts_.fail(number, reason); }
    void pass() { verdicts_.pass(); }
    bool arity(const Line& line, std::size_t min, std::size_t max, const char* usage);
    std::string word(const Line& line, std::size_t i) const;
    // Counts a held expectation, or fails the line with "expected ..., found ...".
    void verdict(const Line& line, bool held, const std::string& what, const std::string& expected, const std::string& found);

    void expectField(const Line& line);
    void expectStatic(const Line& line);
    void expectActive(const Line& line);
    void expectFocus(const Line& line);
    void expectExists(const Line& line);
    void expectText(const Line& line);
    void expectPosition(const Line& line);
    void expectOffset(const Line& line);
    void expectSetting(const Line& line);
    void expectLog(const Line& line);
    void expectEvent(const Line& line);
    void expectScene(const Line& line);
    void expectBanner(const Line& line);

    World& world_;
    Verdicts verdicts_;
    std::size_t logCursor_ = 0;
    std::size_t eventCursor_ = 0;
};

}  // namespace iron
