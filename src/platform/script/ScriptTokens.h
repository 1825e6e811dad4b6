#pragma once
// Splits one scenario line into words. A word is a run of characters up to white space; parts in
// double quotes may hold spaces (and \" or \\), and a word may mix quoted and plain parts
// (tag:"Main Camera"). `#` outside quotes starts a comment.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Checked.h"

namespace iron {

struct Token {
    std::string text;
    std::vector<bool> quotedAt;  // for each character of text: it stood inside quotes
    bool hasQuotes = false;      // some part of the word was quoted (also for "")

    // The whole word was one quoted string: a string value.
    bool isString() const;
    // The character at `i` is plain (not quoted) and equals `c`.
    bool plainAt(std::size_t i, char c) const { return i < text.size() && !quotedAt[i] && text[i] == c; }
};

// One line of a scenario: its number (from 1) and its words.
struct ScriptLine {
    int number = 0;
    std::vector<Token> words;
};

// The words of a line; a failure for an unterminated quote.
Checked<std::vector<Token>> tokenizeLine(std::string_view line);

// Writes `text` as a quoted scenario string ("a \"b\""), for messages: cut to a line's length.
std::string quoteText(std::string_view text);
// A word as a message shows it: quoted as written when it had quotes, else cut to a line's length.
std::string wordForMessage(const Token& word);

}  // namespace iron
