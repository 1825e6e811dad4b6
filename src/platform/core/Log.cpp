/*
 * Cuts and folds each message to one line, hands it to the sinks, then stores it; info and debug
 * lines share one list, errors have their own.
 */
#include "platform/core/Log.h"

namespace iron {

void Log::info(std::string_view line) { write(LogLevel::Info, line, lines_); }

void Log::error(std::string_view line) { write(LogLevel::Error, line, errors_); }

void Log::debug(std::string_view line) { write(LogLevel::Debug, line, lines_); }

void Log::clear() {
    // Cleared lines count as dropped, so droppedLines() + i still gives a line's place among all
    // written.
    droppedLines_ += lines_.size();
    lines_.clear();
    errors_.clear();
}

void Log::write(LogLevel level, std::string_view line, std::vector<std::string>& into) {
    std::string folded;
    if (line.size() > kLogLineLimit) {
        std::size_t cut = kLogLineLimit;
        // Back off continuation bytes so the cut falls between characters.
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        folded = std::string(line.substr(0, cut)) + "... (" + std::to_string(line.size()) + " bytes)";
    } else {
        folded = std::string(line);
    }
    for (char& c : folded) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (level != LogLevel::Debug || verbose_) {
        for (const Sink& sink : sinks_) sink(level, folded);
    }
    if (keepLimit_ != 0 && into.size() >= keepLimit_) {
        // Rounding the dropped half up removes a line even at a limit of 1; a limit of 5 drops 3
        // and keeps 2.
        const std::size_t drop = keepLimit_ - keepLimit_ / 2;
        into.erase(into.begin(), into.begin() + static_cast<long>(drop));
        if (&into == &lines_) droppedLines_ += drop;
    }
    into.push_back(std::move(folded));
}

}  // namespace iron
