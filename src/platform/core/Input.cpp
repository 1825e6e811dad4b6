#include "platform/core/Input.h"

#include <array>
#include <string>

namespace iron {

namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "unknown", "escape", "back", "space", "enter", "tab", "backspace", "up", "down", "left", "right", "shift", "ctrl",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w",
    "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
}

std::optional<Key> keyFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (std::size_t i = 1; i < kNames.size(); ++i) {
        if (kNames[i] == lower) return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view keyName(Key key) { return kNames[static_cast<std::size_t>(key)]; }

void InputState::queueKeyDown(Key k) { queuedDown_.set(index(k)); }

void InputState::queueKeyUp(Key k) { queuedUp_.set(index(k)); }

void InputState::beginFrame() {
    down_ = queuedDown_ & ~held_;
    up_ = queuedUp_ & held_;
    held_ = (held_ | queuedDown_) & ~queuedUp_;
    // A key that went down and up between two frames still counts as pressed in this one.
    down_ |= queuedDown_ & queuedUp_;
    queuedDown_.reset();
    queuedUp_.reset();
    touches_ = std::move(queuedTouches_);
    queuedTouches_.clear();
}

}  // namespace iron
