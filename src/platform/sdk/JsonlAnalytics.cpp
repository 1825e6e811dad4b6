#include "platform/sdk/JsonlAnalytics.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace iron {

JsonlAnalytics::JsonlAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

JsonlAnalytics::JsonlAnalytics(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(&log) {}

void JsonlAnalytics::logEvent(std::string_view name, double gameTime) {
    try {
        events_.emplace_back(name);
        if (file_.empty()) return;
        // Event names come from the game's own labels and levels, but nothing guarantees valid
        // UTF-8 there; bad bytes become U+FFFD instead of breaking the line.
        const nlohmann::json event = {{"name", std::string(name)}, {"time", gameTime}};
        if (append(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) return;
        ++failedWrites_;
        if (log_ != nullptr && !reported_) {
            reported_ = true;
            log_->error("analytics: cannot write " + file_.string() + "; events are kept for this run only");
        }
    } catch (...) {
        // A sink that fails must not take the game with it; the facade would catch it, but other
        // callers need not.
        ++failedWrites_;
    }
}

bool JsonlAnalytics::append(const std::string& line) {
    if (!out_.is_open()) {
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
        if (!out_.is_open()) return false;
    }
    out_ << line << '\n';
    out_.flush();
    if (out_.good()) return true;
    // Try afresh with the next event (the disk may have room again by then).
    out_.close();
    out_.clear();
    return false;
}

}  // namespace iron
