#pragma once
// --replay FILE [--check]: plays a recorded run back through the input state, in a window,
// offscreen or headless, from the recording's seed, scene and settings (in a fresh data folder
// unless --data-dir names one: RunData), and says how it ended. With --check every digest is
// compared and the first difference ends the replay. Exit status: 0 done, 1 a difference, 2 the
// file is not a sound recording (one line says why) or records a scene this game does not have.

#include <filesystem>
#include <iosfwd>

#include "platform/app/AppMain.h"
#include "platform/app/run/AppOptions.h"
#include "platform/core/Checked.h"
#include "platform/replay/RunFile.h"

namespace iron {

class RunSession;

// The recording in `file`, or the one line that says why not. Only a regular file is read, and
// never more of it than a recording can hold, whatever its size says (it may grow meanwhile).
Checked<RunRecording> readRecording(const std::filesystem::path& file);

// Plays `recording` (read from --replay) in the session's world, built with its settings.
int playRecording(RunSession& session, const AppOptions& options, const RunRecording& recording, const AppSetup& setup,
                  std::ostream& out, std::ostream& err);

}  // namespace iron
