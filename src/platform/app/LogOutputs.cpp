#include "platform/app/LogOutputs.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>

#include "platform/core/Log.h"

namespace iron {

namespace {
void writeLine(std::ostream& out, LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) out << "error: ";
    out << line << '\n';
    // A line is worth more than the time a flush costs: the log is read after crashes.
    out.flush();
}
}  // namespace

void logToStream(Log& log, std::ostream& stream) {
    log.addSink([&stream](LogLevel level, std::string_view line) { writeLine(stream, level, line); });
}

bool logToFile(Log& log, const std::filesystem::path& file, std::string& error) {
    auto out = std::make_shared<std::ofstream>(file, std::ios::app);
    if (!*out) {
        error = "cannot write the log file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    log.addSink([out](LogLevel level, std::string_view line) { writeLine(*out, level, line); });
    return true;
}

}  // namespace iron
