// SIGINT, SIGTERM and SIGHUP (the terminal closed) in the middle of a level end the run between frames with the settings closed
// cleanly: every write that had returned is in the file, and no write-ahead log is left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ProgramProcess.h"
#include "app/SettingOnDisk.h"
#include "platform/app/host/DataFolder.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

struct SignalCase {
    const char* name;
    int signal;
};

class ShutdownBySignal : public testing::TestWithParam<SignalCase> {};

TEST_P(ShutdownBySignal, MidLevelKeepsEveryReturnedWriteAndClosesTheStore) {
    auto folder = iron::DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    const fs::path script = folder->path() / "level.scn";
    std::ofstream(script) << "setting Tank1 3\nsetting LevelOpen 2\nscene \"The City 1\"\nframes 1000000\n";
    const fs::path data = folder->path() / "data";

    ProgramProcess program({"--script", script.string(), "--data-dir", data.string()});
    ASSERT_TRUE(program.waitForError("Level_Started")) << program.err();
    program.signal(GetParam().signal);
    const int status = program.wait();

    EXPECT_EQ(status, 128 + GetParam().signal) << program.out() << program.err();
    EXPECT_EQ(program.out().rfind(std::string("Stopped by ") + GetParam().name + " at line 4; ", 0), 0u) << program.out();
    // Before anything reads the file (a read-only reader leaves a -wal of its own).
    EXPECT_FALSE(fs::exists(data / "settings.db-wal")) << "closed cleanly: the log is checkpointed and removed";
    EXPECT_EQ(settingOnDisk(data / "settings.db", "Tank1"), 3);
    EXPECT_EQ(settingOnDisk(data / "settings.db", "LevelOpen"), 2);
}

INSTANTIATE_TEST_SUITE_P(Signals, ShutdownBySignal, testing::Values(SignalCase{"SIGTERM", SIGTERM}, SignalCase{"SIGINT", SIGINT},
                                                                 SignalCase{"SIGHUP", SIGHUP}),
                         [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

TEST(Shutdown, SigtermEndsAPlainLevelRunCleanly) {
    auto folder = iron::DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    ProgramProcess program({"--headless", "--data-dir", folder->path().string(), "--scene", "The City 1", "--frames", "1000000"});
    ASSERT_TRUE(program.waitForError("Level_Started")) << program.err();
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait(), 128 + SIGTERM) << program.err();
    EXPECT_NE(program.out().find("frames of \"The City 1\". Stopped by SIGTERM.\n"), std::string::npos) << program.out();
    EXPECT_TRUE(fs::exists(folder->path() / "settings.db"));
    EXPECT_FALSE(fs::exists(folder->path() / "settings.db-wal"));
}

}  // namespace
}  // namespace apptest
