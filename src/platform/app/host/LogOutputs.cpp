#include "platform/app/host/LogOutputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <system_error>

#include "platform/core/GccStringQuirk.h"
#include "platform/core/Log.h"
#include "platform/storage/AppendFile.h"

namespace iron {

namespace {

std::string lineFor(LogLevel level, std::string_view line) {
    std::string text = level == LogLevel::Error ? "error: " : "";
    text += line;
    return text;
}

std::filesystem::path numbered(const std::filesystem::path& file, int n) {
    std::filesystem::path p = file;
    IRON_GCC_STRING_QUIRK_BEGIN
    p += "." + std::to_string(n);
    IRON_GCC_STRING_QUIRK_END
    return p;
}

// ironshift.log becomes ironshift.log.1, .1 becomes .2 and so on; the one past `keep` goes.
void moveAlong(const std::filesystem::path& file, int keep) {
    std::error_code ec;
    if (keep <= 0) {
        std::filesystem::remove(file, ec);
        return;
    }
    std::filesystem::remove(numbered(file, keep), ec);
    for (int n = keep - 1; n >= 1; --n) std::filesystem::rename(numbered(file, n), numbered(file, n + 1), ec);
    std::filesystem::rename(file, numbered(file, 1), ec);
}

// The file sink: rolls over past the bound and tells the log about a disk that refuses lines.
struct LogFile {
    LogFile(Log& log, std::filesystem::path file, LogFileOptions options) : out(std::move(file)), options(options) {
        out.onFailed = [&log, this](const std::string& why) {
            log.error("log: cannot write " + out.path().string() + " (" + why +
                      "); its lines wait in memory and are written when the disk has room");
        };
        out.onRecovered = [&log, this](std::size_t lost) {
            log.info("log: written again to " + out.path().string() +
                     (lost == 0 ? std::string() : "; " + std::to_string(lost) + " line(s) could not wait and are missing"));
        };
    }

    void write(LogLevel level, std::string_view line) {
        if (out.size() >= options.maxBytes && out.waiting() == 0) {
            out.close();
            moveAlong(out.path(), options.keepRuns);
        }
        out.append(lineFor(level, line));
    }

    AppendFile out;
    LogFileOptions options;
};

}  // namespace

void logToStream(Log& log, std::ostream& stream) {
    log.addSink([&stream](LogLevel level, std::string_view line) {
        stream << lineFor(level, line) << '\n';
        // A line is worth more than the time a flush costs: the log is read after crashes.
        stream.flush();
        // A console that went away (a closed pipe) or refused a line once is tried again.
        stream.clear();
    });
}

Checked<void> logToFile(Log& log, const std::filesystem::path& file, LogFileOptions options) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) moveAlong(file, options.keepRuns);
    // Made here, so a folder that cannot take it is said at once.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot write the log file " + file.string() + ": " + std::strerror(errno));
    ::close(fd);
    auto sink = std::make_shared<LogFile>(log, file, options);
    log.addSink([sink](LogLevel level, std::string_view line) { sink->write(level, line); });
    return {};
}

}  // namespace iron
