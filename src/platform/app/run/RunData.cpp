#include "platform/app/run/RunData.h"

#include <system_error>

#include "platform/storage/SettingsStore.h"

namespace iron {

namespace {

// A settings file (or what is left of one) is a player's progress.
bool holdsSaves(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const char* name : {"settings.db", "settings.db-wal", "settings.db-journal"}) {
        if (std::filesystem::symlink_status(dir / name, ec).type() != std::filesystem::file_type::not_found) return true;
    }
    return false;
}

}  // namespace

Checked<RunData> RunData::open(const AppOptions& options, const RunInput& input, int& failStatus) {
    failStatus = 2;
    const bool playersOwn = std::holds_alternative<PlayerInput>(input);
    Checked<DataFolder> folder = options.dataDir ? DataFolder::use(*options.dataDir)
                                 : playersOwn    ? DataFolder::use(defaultDataDir())
                                                 : DataFolder::temporary();
    if (!folder) return fail(folder.error());
    std::optional<DataFolderLock> lock;
#if !defined(__EMSCRIPTEN__)
    // Every run writes there (a replay its recorded settings, any run its log), so a folder a
    // playing copy holds is left alone.
    Checked<DataFolderLock> taken = DataFolderLock::take(folder->path());
    if (!taken) {
        failStatus = 1;
        return fail(taken.error());
    }
    lock = std::move(taken).value();
#endif
    if (std::holds_alternative<ReplayInput>(input) && options.dataDir && holdsSaves(folder->path())) {
        return fail("the data folder " + folder->path().string() +
                    " holds saved progress, which a replay would replace with the recording's; give --replay an empty folder, or "
                    "leave out --data-dir");
    }
    return RunData(std::move(folder).value(), std::move(lock));
}

}  // namespace iron
