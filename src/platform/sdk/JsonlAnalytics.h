#pragma once
// The desktop analytics sink: each event becomes one JSON line {"name": ..., "time": ...} in a
// file (analytics.jsonl in the data folder). Names are kept in memory for tests and scenarios.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdk/Analytics.h"

namespace iron {

class JsonlAnalytics : public Analytics {
public:
    // Appends to `file`; an empty path keeps events in memory only.
    explicit JsonlAnalytics(std::filesystem::path file = {});

    void logEvent(std::string_view name, double gameTime) override;
    const std::vector<std::string>& events() const override { return events_; }

private:
    std::filesystem::path file_;
    std::vector<std::string> events_;
};

}  // namespace iron
