#pragma once
// The engine's log: one line per message, a separate error log, both kept for tests to read.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace iron {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Writes one diagnostic line (a message holding line breaks is folded onto one line).
    void info(std::string_view line);
    // Writes one line to the error log.
    void error(std::string_view line);

    // Every info line written so far, oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    // Every error line written so far, oldest first.
    const std::vector<std::string>& errors() const { return errors_; }
    // Forgets the kept lines (sinks are unaffected).
    void clear();

    // Adds an output (console, file); sinks see each line as it is written.
    void addSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    // Bounds the kept lines so a long windowed run does not grow without end; 0 keeps everything.
    void setKeepLimit(std::size_t limit) { keepLimit_ = limit; }

private:
    void write(LogLevel level, std::string_view line, std::vector<std::string>& into);

    std::vector<std::string> lines_;
    std::vector<std::string> errors_;
    std::vector<Sink> sinks_;
    std::size_t keepLimit_ = 0;
};

}  // namespace iron
