#pragma once
// Outside text shown back in a message (a scenario's word, a command-line value): cut to a length
// a line can hold, so a 10 MB word is not echoed whole to the console and the log.

#include <cstddef>
#include <string>
#include <string_view>

namespace iron {

// Bytes of outside text a message shows; the rest is said as a count.
constexpr std::size_t kMessageTextLimit = 80;

// `text` as it stands when short; else its first bytes (never half a UTF-8 character) and
// "... (N bytes)".
std::string shortenedForMessage(std::string_view text);
// shortenedForMessage in double quotes.
std::string quoteForMessage(std::string_view text);

}  // namespace iron
