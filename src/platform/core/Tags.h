#pragma once
// The tags the engine itself looks objects up by.

#include <string_view>

namespace iron {

// The object the player looks through: its camera draws the frame, the sound's listener follows
// it, and the level's dialogs and follow camera sit on it.
inline constexpr std::string_view kMainCameraTag = "MainCamera";

}  // namespace iron
