#pragma once
// The engine's log: one line per message, a separate error log, both kept for tests to read.
// Debug lines (the ones written every frame) are kept with the info lines but reach the sinks
// (console, file) only when the log is verbose.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace iron {

enum class LogLevel { Debug, Info, Error };

// Bytes a log line may hold; a longer one (a 10 MB value echoed back) is cut there, between
// characters, and ends "... (N bytes)", so no one line can blow the log file's bound.
constexpr std::size_t kLogLineLimit = 8192;

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Writes one diagnostic line (a message holding line breaks is folded onto one line).
    void info(std::string_view line);
    // Writes one line to the error log.
    void error(std::string_view line);
    // Writes one line of the kind written every frame: kept like an info line, and given to the
    // sinks only when verbose.
    void debug(std::string_view line);

    // The info (and debug) lines kept, oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    // The error lines kept, oldest first.
    const std::vector<std::string>& errors() const { return errors_; }
    // How many info lines were let go from the front of lines() under the keep limit: line i of
    // lines() is the (droppedLines() + i)-th ever written.
    std::size_t droppedLines() const { return droppedLines_; }
    // Forgets the kept lines (sinks are unaffected).
    void clear();

    // Adds an output (console, file); sinks see each line as it is written.
    void addSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    // Bounds the kept lines of each log so a long run does not grow without end (the oldest half
    // goes when the limit is reached); 0 keeps everything.
    void setKeepLimit(std::size_t limit) { keepLimit_ = limit; }
    // Debug lines go to the sinks too.
    void setVerbose(bool verbose) { verbose_ = verbose; }
    bool verbose() const { return verbose_; }

private:
    void write(LogLevel level, std::string_view line, std::vector<std::string>& into);

    std::vector<std::string> lines_;
    std::vector<std::string> errors_;
    std::vector<Sink> sinks_;
    std::size_t keepLimit_ = 0;
    std::size_t droppedLines_ = 0;
    bool verbose_ = false;
};

}  // namespace iron
