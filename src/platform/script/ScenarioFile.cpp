#include "platform/script/ScenarioFile.h"

#include "platform/script/ScriptTokens.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace iron {

bool isText(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0) return false;
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= bytes.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text either.
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        i += extra + 1;
    }
    return true;
}

bool hasCommands(std::string_view text) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        Checked<std::vector<Token>> words = tokenizeLine(text.substr(pos, end - pos));
        if (!words || !words->empty()) return true;  // a malformed line is a line that will fail
        pos = end + 1;
    }
    return false;
}

Checked<std::string> readScenarioFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return fail("no scenario file " + file.string());
    if (!std::filesystem::is_regular_file(file, ec)) return fail(file.string() + " is not a scenario file (not a regular file)");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read the scenario file " + file.string() + ": " + std::strerror(errno));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return fail("cannot read the scenario file " + file.string());
    std::string text = buffer.str();
    // Some editors start UTF-8 files with a byte-order mark; it is not part of the first command.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (!isText(text)) return fail(file.string() + " is not a text file (a scenario is UTF-8 text)");
    // A scenario that checks nothing would pass; an empty file is far more likely a mistake.
    if (!hasCommands(text)) return fail(file.string() + " holds no commands (only blank lines and comments)");
    return text;
}

}  // namespace iron
