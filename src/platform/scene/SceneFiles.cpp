#include "platform/scene/SceneFiles.h"

#include <fstream>
#include <sstream>

#include "platform/scene/SceneFault.h"

namespace iron::scenefile {

std::optional<std::string> readTextFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

namespace {
// nlohmann's message carries its own "[json.exception...] parse error at line L, column C: "
// prefix; the error line gives the position once, in the editor's "file:line:column" form.
std::string parseReason(const std::string& what) {
    const std::size_t at = what.find("parse error");
    if (at != std::string::npos) {
        const std::size_t colon = what.find(": ", at);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    return what;
}
}  // namespace

// A malformed-JSON fault at byte `offset` of `text`, with its line and column counted from 1 as
// editors do.
[[noreturn]] void malformed(std::string_view text, const std::string& file, std::size_t offset, const std::string& reason) {
    offset = std::min(offset, text.size());
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    SceneError error;
    error.file = file;
    error.line = line;
    error.column = static_cast<int>(offset - lineStart) + 1;
    error.message = "malformed JSON: " + reason;
    throw SceneFault(std::move(error));
}

nlohmann::json parseJson(std::string_view text, const std::string& file) {
    try {
        return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        // `byte` counts from 1 and names the character that broke the parse (one past the end
        // for text that stops too early).
        malformed(text, file, e.byte > 0 ? e.byte - 1 : 0, parseReason(e.what()));
    } catch (const nlohmann::json::out_of_range& e) {
        // A number too large for a double (1e400) carries no position, only the number's text
        // in quotes: the first place that text stands is where the editor should look.
        const std::string what = e.what();
        const std::size_t open = what.find('\'');
        const std::size_t close = what.rfind('\'');
        std::size_t offset = 0;
        if (open != std::string::npos && close > open) {
            offset = text.find(what.substr(open + 1, close - open - 1));
            if (offset == std::string_view::npos) offset = 0;
        }
        malformed(text, file, offset, "number too large: " + what.substr(open == std::string::npos ? 0 : open));
    }
}

bool isSafeName(std::string_view name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    return name.find('\0') == std::string_view::npos;
}

}  // namespace iron::scenefile
