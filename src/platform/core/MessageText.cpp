/*
 * Shortens outside text by bytes before quoting it, so the closing quote survives the cut.
 */
#include "platform/core/MessageText.h"

#include "platform/core/GccStringQuirk.h"

namespace iron {

std::string shortenedForMessage(std::string_view text) {
    if (text.size() <= kMessageTextLimit) return std::string(text);
    // text[cut] is the first byte left out: a three-byte character at bytes 79 to 81 moves the cut
    // to 79.
    std::size_t cut = kMessageTextLimit;
    // Back off continuation bytes so the cut falls between characters.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

IRON_GCC_STRING_QUIRK_BEGIN
std::string quoteForMessage(std::string_view text) { return "\"" + shortenedForMessage(text) + "\""; }
IRON_GCC_STRING_QUIRK_END

}  // namespace iron
