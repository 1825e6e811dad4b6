#pragma once
// The desktop analytics sink: each event becomes one JSON line {"name": ..., "time": ...} in a
// file (analytics.jsonl in the data folder). Names are kept in memory for tests and scenarios.
// Writing never throws into the game: a file that cannot be written is reported once on the
// error log (when one was given) and the events are still kept in memory.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdk/Analytics.h"

namespace iron {

class Log;

class JsonlAnalytics : public Analytics {
public:
    // Appends to `file`; an empty path keeps events in memory only.
    explicit JsonlAnalytics(std::filesystem::path file = {});
    // As above, reporting a file that cannot be written on `log` (which must outlive the sink).
    JsonlAnalytics(std::filesystem::path file, Log& log);

    void logEvent(std::string_view name, double gameTime) override;
    const std::vector<std::string>& events() const override { return events_; }
    // Events that did not reach the file.
    std::size_t failedWrites() const { return failedWrites_; }

private:
    bool append(const std::string& line);

    std::filesystem::path file_;
    Log* log_ = nullptr;  // not owned
    std::ofstream out_;
    std::vector<std::string> events_;
    std::size_t failedWrites_ = 0;
    bool reported_ = false;
};

}  // namespace iron
