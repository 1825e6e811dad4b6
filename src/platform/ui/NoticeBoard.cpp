/*
 * Keeps notices in posting order, so the newest is the last element. Posting appends, advancing
 * ages all entries together and drops the expired ones, and the readers copy text out.
 */
#include "platform/ui/NoticeBoard.h"

#include <algorithm>
#include <memory>

#include "platform/core/World.h"

namespace iron {

void NoticeBoard::post(std::string message, float seconds) {
    // The negated comparison also turns away NaN, which would never count down to zero.
    if (message.empty() || !(seconds > 0.0f)) return;
    // The same message again refreshes its time instead of stacking copies.
    std::erase_if(notices_, [&](const Notice& n) { return n.message == message; });
    notices_.push_back({std::move(message), seconds});
}

void NoticeBoard::advance(float realDt) {
    // A negative step counts as zero, so it cannot lengthen a notice's time.
    for (Notice& n : notices_) n.remaining -= std::max(realDt, 0.0f);
    std::erase_if(notices_, [](const Notice& n) { return n.remaining <= 0.0f; });
}

std::optional<std::string> NoticeBoard::current() const {
    if (notices_.empty()) return std::nullopt;
    return notices_.back().message;
}

std::vector<std::string> NoticeBoard::shown() const {
    std::vector<std::string> out;
    for (const Notice& n : notices_) out.push_back(n.message);
    return out;
}

NoticeBoard& NoticeBoard::of(World& world) { return world.services().get<NoticeBoard>(); }

}  // namespace iron
