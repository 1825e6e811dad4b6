// Scenario files as the runner reads them, over the shipped scenes: every line runs or fails
// with its reason, never a crash or a hang. Frames are real game frames, so a run is cut off
// after a few hundred of them (the runner's own ceilings are far above what a fuzz run can wait).

#include <cstddef>
#include <cstdint>

#include "FuzzGame.h"
#include "platform/script/ScenarioFile.h"
#include "platform/script/ScenarioRunner.h"

namespace {

constexpr std::uint64_t kFrameBudget = 120;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::FuzzGame game;
    const std::string_view text = fuzzing::asText(data, size);
    // The program refuses these before running anything (exit status 2).
    if (!iron::isText(text) || !iron::hasCommands(text)) return 0;
    game.beginInput();
    game.world().unloadScene();
    const std::uint64_t start = game.world().time().frameCount;
    iron::ScenarioOptions options;
    options.fileName = "fuzzed.scn";
    options.stopRequested = [&] { return game.world().time().frameCount - start >= kFrameBudget; };
    iron::ScenarioRunner runner(game.world(), options);
    runner.run(text);
    return 0;
}
