#pragma once
// Where a run keeps its data, opened in one place for every kind of run: the folder --data-dir
// names, else the player's own for a run the player plays, else a fresh temporary one (a replay
// or a scenario never touches the player's saves). Its lock is held for as long as the run
// lasts, so that no second copy of the game writes there meanwhile; a browser page has its
// folder to itself and takes none. A replay into a named folder refuses one that holds saved
// progress, which the recording's settings would replace.

#include <filesystem>
#include <optional>

#include "platform/app/host/DataFolder.h"
#include "platform/app/host/DataFolderLock.h"
#include "platform/app/run/AppOptions.h"
#include "platform/app/run/RunInput.h"
#include "platform/core/Checked.h"

namespace iron {

class RunData {
public:
    // The data folder of a run with `input` as `options` ask, locked; or why not, with the status
    // the program exits with in `failStatus` (2 the folder cannot be used, 1 another copy of the
    // game holds it).
    static Checked<RunData> open(const AppOptions& options, const RunInput& input, int& failStatus);

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    RunData(DataFolder folder, std::optional<DataFolderLock> lock) : folder_(std::move(folder)), lock_(std::move(lock)) {}

    // The folder is declared first: a temporary one is removed only after the lock has let go.
    DataFolder folder_;
    std::optional<DataFolderLock> lock_;
};

}  // namespace iron
