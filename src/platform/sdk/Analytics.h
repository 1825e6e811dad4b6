#pragma once
// The analytics SDK stand-in: log an event by name. The desktop build appends each event as one
// JSON line (name and game time) to analytics.jsonl in the data folder and keeps the names for
// tests and scenarios. It may throw (a real SDK can fail); the game's facade catches that.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace iron {

class Analytics {
public:
    virtual ~Analytics() = default;
    // Sends one event.
    virtual void logEvent(std::string_view name, double gameTime) = 0;
    // The names sent so far in this run, oldest first.
    virtual const std::vector<std::string>& events() const = 0;
};

}  // namespace iron
