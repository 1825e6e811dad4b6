#pragma once
// The longest text kept for later: a setting's key (the settings store refuses a longer one) and
// any text in a recording (its reader refuses a longer one, its writer cuts one). One limit, so
// whatever the store holds a recording can carry and read back.

#include <cstddef>

namespace iron {

constexpr std::size_t kMaxStoredText = 64 * 1024;

}  // namespace iron
