#pragma once
// The desktop analytics sink: each event becomes one JSON line {"name": ..., "time": ...} in a
// file (analytics.jsonl in the data folder). Names are kept in memory for tests and scenarios.
// Writing never throws into the game: a file that cannot be written is reported once on the
// error log (when one was given), the events are still kept in memory, and the lines the disk
// refused are written with the next event once it takes them (a full disk that frees up).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/Analytics.h"

namespace iron {

class AppendFile;
class Log;

class JsonlAnalytics : public Analytics {
public:
    // Appends to `file`; an empty path keeps events in memory only.
    explicit JsonlAnalytics(std::filesystem::path file = {});
    // As above, reporting a file that cannot be written on `log` (which must outlive the sink).
    JsonlAnalytics(std::filesystem::path file, Log& log);

    ~JsonlAnalytics() override;

    void logEvent(std::string_view name, double gameTime) override;
    const std::vector<std::string>& events() const override { return events_; }
    // Events that are not in the file: waiting for the disk, or let go after too long a wait.
    std::size_t failedWrites() const;

private:
    void openFile();

    std::filesystem::path file_;
    Log* log_ = nullptr;  // not owned
    std::unique_ptr<AppendFile> out_;
    std::vector<std::string> events_;
    std::size_t failedWrites_ = 0;  // events that threw before reaching the file
};

}  // namespace iron
