#include "platform/sdk/JsonlAnalytics.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/AppendFile.h"

namespace iron {

JsonlAnalytics::JsonlAnalytics(std::filesystem::path file) : file_(std::move(file)) { openFile(); }

JsonlAnalytics::JsonlAnalytics(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(&log) { openFile(); }

JsonlAnalytics::~JsonlAnalytics() = default;

void JsonlAnalytics::openFile() {
    if (file_.empty()) return;
    out_ = std::make_unique<AppendFile>(file_);
    if (log_ == nullptr) return;
    out_->onFailed = [this](const std::string& why) {
        log_->error("analytics: cannot write " + file_.string() + " (" + why +
                    "); events wait in memory and are written when the disk has room");
    };
    out_->onRecovered = [this](std::size_t lost) {
        log_->info("analytics: written again to " + file_.string() +
                   (lost == 0 ? std::string() : "; " + std::to_string(lost) + " event(s) could not wait and are missing"));
    };
}

std::size_t JsonlAnalytics::failedWrites() const {
    return failedWrites_ + (out_ ? out_->waiting() + out_->lost() : 0);
}

void JsonlAnalytics::logEvent(std::string_view name, double gameTime) {
    try {
        events_.emplace_back(name);
        if (!out_) return;
        if (file_.has_parent_path()) {
            std::error_code ec;
            std::filesystem::create_directories(file_.parent_path(), ec);
        }
        // Event names come from the game's own labels and levels, but nothing guarantees valid
        // UTF-8 there; bad bytes become U+FFFD instead of breaking the line.
        const nlohmann::json event = {{"name", std::string(name)}, {"time", gameTime}};
        out_->append(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    } catch (...) {
        // A sink that fails must not take the game with it; the facade would catch it, but other
        // callers need not.
        ++failedWrites_;
    }
}

}  // namespace iron
