// The log file: this run in ironshift.log, the last three before it as .1 to .3, a run that
// writes past the size bound rolling over the same way; the lines written every frame stay out
// of the file unless the log is verbose; memory keeps a bounded number of lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/host/DataFolder.h"
#include "platform/app/host/LogOutputs.h"
#include "platform/core/Log.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Writes through iron::Log into a temporary folder and reads the files back to check rotation, the
// size bound and the verbose filter. Each call to logToFile on the same path begins a new live
// file and moves the older ones along, so a loop that makes a new Log each time acts as a series
// of program runs. The last test uses no file and checks the lines kept in memory.
std::string textOf(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogFile : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works on a
        // folder that was not made.
        ASSERT_TRUE(folder_) << folder_.error();
        file = folder_->path() / "ironshift.log";
    }
    iron::Checked<iron::DataFolder> folder_ = iron::DataFolder::temporary();
    fs::path file;
};

TEST_F(LogFile, KeepsTheLastThreeRunsBesideThisOne) {
    for (int run = 1; run <= 5; ++run) {
        iron::Log log;
        const iron::Checked<void> opened = iron::logToFile(log, file);
        ASSERT_TRUE(opened) << opened.error();
        log.info("run " + std::to_string(run));
    }
    EXPECT_EQ(textOf(file), "run 5\n");
    EXPECT_EQ(textOf(file.string() + ".1"), "run 4\n");
    EXPECT_EQ(textOf(file.string() + ".2"), "run 3\n");
    // Five runs leave four files, so run 1 has been dropped.
    EXPECT_EQ(textOf(file.string() + ".3"), "run 2\n");
    EXPECT_FALSE(fs::exists(file.string() + ".4"));
}

TEST_F(LogFile, ALongRunRollsOverAndStaysWithinItsBound) {
    iron::Log log;
    const iron::Checked<void> opened = iron::logToFile(log, file, iron::LogFileOptions{2, 1000});
    ASSERT_TRUE(opened) << opened.error();
    // A line is at most 49 bytes with its newline, and the 500 together come to about 24 KB. That
    // forces many rollovers against a bound of 1000 bytes, while the total allowed below is 3 x
    // 1060 = 3180.
    for (int i = 0; i < 500; ++i) log.info("line " + std::to_string(i) + std::string(40, '.'));
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(folder_->path())) total += entry.file_size();
    EXPECT_LE(total, 3u * (1000u + 60u)) << "three files of at most the bound and one line";
    EXPECT_FALSE(fs::exists(file.string() + ".3"));
    EXPECT_NE(textOf(file).find("line 499"), std::string::npos) << "the latest lines are in the live file";
}

TEST_F(LogFile, LinesWrittenEveryFrameReachTheFileOnlyWhenVerbose) {
    for (bool verbose : {false, true}) {
        iron::Log log;
        log.setVerbose(verbose);
        const iron::Checked<void> opened = iron::logToFile(log, file);
        ASSERT_TRUE(opened) << opened.error();
        log.info("level started");
        log.debug("looking1");
        log.error("bad");
        // The second pass finds none of the first pass's lines here, because opening the log again
        // moved the earlier file aside.
        EXPECT_EQ(textOf(file), verbose ? "level started\nlooking1\nerror: bad\n" : "level started\nerror: bad\n");
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"level started", "looking1"})) << "memory keeps them either way";
    }
}

TEST(LogMemory, KeepsABoundedTailAndCountsWhatWentBefore) {
    iron::Log log;
    log.setKeepLimit(100);
    for (int i = 0; i < 1000; ++i) log.info(std::to_string(i));
    EXPECT_LE(log.lines().size(), 100u);
    EXPECT_EQ(log.lines().back(), "999");
    EXPECT_EQ(log.droppedLines() + log.lines().size(), 1000u);
    // Each line's text is its own index, so the oldest line kept names the number dropped: with
    // 940 dropped, the first one left reads "940".
    EXPECT_EQ(log.lines().front(), std::to_string(log.droppedLines()));
}

// A 10 MB text echoed into a line (a value from a file edited by hand) is cut to the line bound,
// between characters, with its size; the file holds that one short line, not 10 MB.
TEST_F(LogFile, ALineLongerThanTheBoundIsCutWithItsSize) {
    iron::Log log;
    ASSERT_TRUE(iron::logToFile(log, file));
    std::string huge = "settings: dropped the row 'x' (" + std::string(10'000'000, 'v') + ")";
    huge.replace(iron::kLogLineLimit - 1, 2, "\xC3\xA9");  // a two-byte character across the cut
    log.error(huge);
    ASSERT_EQ(log.errors().size(), 1u);
    const std::string& kept = log.errors()[0];
    EXPECT_EQ(kept, huge.substr(0, iron::kLogLineLimit - 1) + "... (" + std::to_string(huge.size()) + " bytes)");
    EXPECT_EQ(textOf(file), "error: " + kept + "\n");
}

}  // namespace
}  // namespace apptest
