/*
 * Turns the options into the input a run plays from, then adjusts the options to suit it.
 * readRunInput reads a named file whole, and playedOptions copies in what a recording fixes.
 */
#include "platform/app/run/RunInput.h"

#include "platform/app/run/ReplayRun.h"
#include "platform/script/ScenarioFile.h"

namespace iron {

Checked<RunInput> readRunInput(const AppOptions& options) {
    // Tested first, so a script wins if a replay is named too.
    if (options.script) {
        Checked<std::string> text = readScenarioFile(*options.script);
        if (!text) return fail(text.error());
        return RunInput(ScenarioInput{std::move(text).value()});
    }
    if (options.replay) {
        Checked<RunRecording> recording = readRecording(*options.replay);
        if (!recording) return fail(recording.error());
        return RunInput(ReplayInput{std::move(recording).value()});
    }
    return RunInput(PlayerInput{});
}

AppOptions playedOptions(const AppOptions& asked, const RunInput& input) {
    AppOptions options = asked;
    if (const auto* recorded = std::get_if<ReplayInput>(&input)) {
        const RunHeader& header = recorded->recording.header;
        options.seed = header.seed;
        options.ads = header.ads;
        // With --size asking for 800 wide, a recording made at 1280 plays at 800; without it, at
        // 1280.
        if (!options.sizeAsked) {
            options.width = header.width;
            options.height = header.height;
        }
    }
    return options;
}

}  // namespace iron
