/*
 * Cuts a scenario line into words and writes text back in the same quoted form for messages. The
 * tokenizer drops the quotes but records for each character whether it was quoted, and later
 * parsing relies on that record to tell syntax from data.
 */
#include "platform/script/ScriptTokens.h"

#include <algorithm>

#include "platform/core/MessageText.h"

namespace iron {

// The word "" has no characters, so all_of holds trivially and hasQuotes decides. A mixed word
// such as tag:"A" fails on its plain part.
bool Token::isString() const {
    return hasQuotes && std::all_of(quotedAt.begin(), quotedAt.end(), [](bool q) { return q; });
}

Checked<std::vector<Token>> tokenizeLine(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        Token token;
        while (i < line.size() && !isSpace(line[i])) {
            // Ends the word in a#b after "a"; the outer loop then meets the same '#' and stops.
            if (line[i] == '#') break;
            if (line[i] != '"') {
                token.text += line[i++];
                token.quotedAt.push_back(false);
                continue;
            }
            token.hasQuotes = true;
            const std::size_t open = i++;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                token.text += c;
                token.quotedAt.push_back(true);
            }
            if (!closed) return fail("unterminated quote (opened at column " + std::to_string(open + 1) + ")");
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::string quoteText(std::string_view text) {
    std::string out = "\"";
    // Shortening comes before escaping, so an escape pair is never cut in half.
    for (char c : shortenedForMessage(text)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::string wordForMessage(const Token& word) {
    return word.hasQuotes ? quoteText(word.text) : shortenedForMessage(word.text);
}

}  // namespace iron
