#pragma once
// Arithmetic on the shared 32-bit counters. The level index and the hit counters are plain
// 32-bit ints that tools may set to anything; adding one wraps instead of overflowing.

#include <cstdint>
#include <string>

namespace ironshift {

// value + 1 with 32-bit wrap-around.
inline int plusOne(int value) { return static_cast<int>(static_cast<std::uint32_t>(value) + 1u); }

// A number as the game writes it on screen and in events: plain decimal.
inline std::string decimal(int value) { return std::to_string(value); }

}  // namespace ironshift
