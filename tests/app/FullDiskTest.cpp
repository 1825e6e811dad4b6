// A disk that is full for a while: a screenshot that cannot be written fails the run (no 0-byte
// PNG passes for one), and the log and analytics files say so once and are written again, with
// what waited, once the disk has room.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ProgramProcess.h"
#include "platform/app/host/DataFolder.h"
#include "platform/app/host/LogOutputs.h"
#include "platform/core/Log.h"
#include "platform/sdk/JsonlAnalytics.h"
#include "support/SmallDisk.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using testsupport::SmallDisk;

std::string linesOf(const fs::path& file, char sep = '|') {
    std::ifstream in(file);
    std::string all, line;
    while (std::getline(in, line)) all += (all.empty() ? "" : std::string(1, sep)) + line;
    return all;
}

int countHolding(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// A plain offscreen run's screenshot into `shots`: its status, whether it named the reason, and
// the files left there.
std::string screenshotRun(const fs::path& shots) {
    auto data = iron::DataFolder::temporary();
    if (!data) return data.error();
    ProgramProcess program({"--offscreen", "--frames", "5", "--screenshot", shots.string(), "--data-dir", data->path().string()});
    const int status = program.wait();
    std::ostringstream out;
    out << "status " << status << "; said "
        << (program.err().find("cannot write " + (shots / "frame-000005.png").string() + ": No space left on device") != std::string::npos)
        << "; summary " << (program.out().find("(none written)") != std::string::npos) << "; left";
    for (const auto& entry : fs::directory_iterator(shots)) {
        if (!fs::is_symlink(entry.symlink_status())) out << ' ' << entry.path().filename().string();
    }
    return out.str();
}

TEST(FullDisk, AScreenshotThatCannotBeWrittenFailsTheRun) {
    std::optional<std::string> result = testsupport::withSmallDisk(256 * 1024, [](const SmallDisk& disk) {
        fs::create_directories(disk.root() / "shots");
        if (!disk.fill()) return std::string("the disk did not fill");
        return screenshotRun(disk.root() / "shots");
    });
    if (!result) {
        // No mount rights here: the frame's file is the kernel's always-full device instead.
        auto folder = iron::DataFolder::temporary();
        ASSERT_TRUE(folder) << folder.error();
        fs::create_directories(folder->path() / "shots");
        fs::create_symlink("/dev/full", folder->path() / "shots" / "frame-000005.png");
        result = screenshotRun(folder->path() / "shots");
    }
    EXPECT_EQ(*result, "status 1; said 1; summary 1; left");
}

TEST(FullDisk, TheLogAndAnalyticsAreWrittenAgainOnceTheDiskHasRoom) {
    std::optional<std::string> result = testsupport::withSmallDisk(256 * 1024, [](const SmallDisk& disk) {
        iron::Log log;
        const iron::Checked<void> opened = iron::logToFile(log, disk.root() / "ironshift.log");
        if (!opened) return opened.error();
        iron::JsonlAnalytics analytics(disk.root() / "analytics.jsonl", log);
        log.info("before");
        analytics.logEvent("Level_Started", 1.0);
        if (!disk.fill()) return std::string("the disk did not fill");
        // Longer than the slack at the end of the files' last pages.
        const std::string longLine(6000, 'x');
        log.info(longLine);
        log.info("while full");
        analytics.logEvent(longLine, 2.0);
        analytics.logEvent("GP_Success", 3.0);
        const std::size_t waiting = analytics.failedWrites();
        disk.free();
        log.info("after");
        analytics.logEvent("GamePlay_Next", 4.0);

        std::ostringstream out;
        std::string logText = linesOf(disk.root() / "ironshift.log");
        std::string events = linesOf(disk.root() / "analytics.jsonl");
        for (std::string* text : {&logText, &events}) {
            for (std::size_t at; (at = text->find(longLine)) != std::string::npos;) text->replace(at, longLine.size(), "LONG");
        }
        out << "notices " << countHolding(log.errors(), "log: cannot write") << ',' << countHolding(log.errors(), "analytics: cannot write")
            << "; waited " << waiting << ", then " << analytics.failedWrites() << "\nlog " << logText << "\nevents " << events;
        return out.str();
    });
    if (!result) GTEST_SKIP() << "no small disk can be mounted here";
    const std::string& r = *result;
    EXPECT_EQ(r.substr(0, r.find('\n')), "notices 1,1; waited 2, then 0") << r;
    // Every line in order, the notices among them.
    EXPECT_NE(r.find("\nlog before|LONG|error: log: cannot write "), std::string::npos) << r;
    EXPECT_NE(r.find("wait in memory and are written when the disk has room|while full|error: analytics: cannot write "),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("|after|log: written again to "), std::string::npos) << r;
    EXPECT_NE(r.find("|analytics: written again to "), std::string::npos) << r;
    EXPECT_NE(r.find("\nevents {\"name\":\"Level_Started\",\"time\":1.0}|{\"name\":\"LONG\",\"time\":2.0}|"
                     "{\"name\":\"GP_Success\",\"time\":3.0}|{\"name\":\"GamePlay_Next\",\"time\":4.0}"),
              std::string::npos)
        << r;
}

}  // namespace
}  // namespace apptest
