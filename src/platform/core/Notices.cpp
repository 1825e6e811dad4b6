/*
 * Keeps the list of notices on show, each under an id that is not reused.
 */
#include "platform/core/Notices.h"

#include <algorithm>

namespace iron {

std::uint64_t Notices::post(std::string text) {
    for (const Notice& n : shown_) {
        // A repeat gets the existing id and leaves revision_ alone, so nothing is redrawn.
        if (n.text == text) return n.id;
    }
    shown_.push_back({nextId_, std::move(text)});
    ++revision_;
    return nextId_++;
}

void Notices::dismiss(std::uint64_t id) {
    auto it = std::find_if(shown_.begin(), shown_.end(), [id](const Notice& n) { return n.id == id; });
    if (it == shown_.end()) return;
    shown_.erase(it);
    ++revision_;
}

}  // namespace iron
