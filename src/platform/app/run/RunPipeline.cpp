/*
 * Carries one run from its options to its exit status. The input adjusts the options, these choose
 * the data folder, and the session takes that folder over and builds the world in it. If the input
 * or the folder fails, one line is printed and no world is built.
 */
#include "platform/app/run/RunPipeline.h"

#include <ostream>
#include <utility>

#include "platform/app/run/PlayerRun.h"
#include "platform/app/run/ReplayRun.h"
#include "platform/app/run/RunData.h"
#include "platform/app/run/RunInput.h"
#include "platform/app/run/RunSession.h"
#include "platform/app/run/ScenarioRun.h"

namespace iron {

int runPipeline(const AppOptions& asked, const AppSetup& setup, std::ostream& out, std::ostream& err) {
    Checked<RunInput> input = readRunInput(asked);
    if (!input) {
        err << "ironshift: " << input.error() << '\n';
        return 2;
    }
    const AppOptions options = playedOptions(asked, *input);
    int status = 0;
    Checked<RunData> data = RunData::open(options, *input, status);
    if (!data) {
        err << "ironshift: " << data.error() << '\n';
        return status;
    }
    // The session owns the folder and its lock until this function returns.
    RunSession session(std::move(data).value(), options, *input, setup);
    if (const auto* recorded = std::get_if<ReplayInput>(&*input)) return playRecording(session, options, recorded->recording, setup, out, err);
    if (const auto* script = std::get_if<ScenarioInput>(&*input)) return runScript(session, options, setup, script->text, out, err);
    return playFromPlayer(session, options, setup, out, err);
}

}  // namespace iron
