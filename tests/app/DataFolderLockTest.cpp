// Two copies of the game on one data folder: the first holds it, a second (a plain run, a
// scenario or a replay) says which process has it and ends with status 1 without touching the
// saves, and a holder that is killed lets go.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgramProcess.h"
#include "app/SettingOnDisk.h"
#include "platform/app/host/DataFolder.h"
#include "platform/app/host/DataFolderLock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Starts real copies of the program as child processes on one data folder and judges them by exit
// status, error text and what is left in settings.db. The holder gets a frame count far too large
// to finish, so it lives until a signal ends it. Tests wait for its Level_Started line before
// starting a rival, because only then is it sure to hold the folder. They also wait for a
// signalled process to end before they read its database or start the next copy.
std::vector<std::string> levelRun(const fs::path& data, const char* frames) {
    return {"--headless", "--data-dir", data.string(), "--scene", "The City 1", "--frames", frames};
}

TEST(DataFolderLock, ASecondCopyNamesTheHolderAndLeavesTheSavesAlone) {
    auto folder = iron::DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    const fs::path data = folder->path() / "data";
    const auto scenario = [&](const char* name, const char* text) {
        const std::string file = (folder->path() / name).string();
        std::FILE* f = std::fopen(file.c_str(), "w");
        // The comma keeps fclose under the same condition as fputs, so a null file is neither
        // written nor closed. The path is returned either way.
        if (f != nullptr) std::fputs(text, f), std::fclose(f);
        return file;
    };
    // A short recording made on a folder of its own, to replay onto the held one.
    const std::string recording = (folder->path() / "short.run").string();
    {
        ProgramProcess recorder({"--headless", "--data-dir", (folder->path() / "other").string(), "--frames", "5", "--record", recording});
        ASSERT_EQ(recorder.wait(), 0) << recorder.err();
    }
    // The first copy saves and plays on.
    ProgramProcess first({"--script", scenario("first.scn", "setting Tank1 3\nscene \"The City 1\"\nframes 1000000\n"),
                          "--data-dir", data.string()});
    // The script sets Tank1 to 3 before it opens the scene, so once the level has started that
    // setting has been made and the folder is held.
    ASSERT_TRUE(first.waitForError("Level_Started")) << first.err();
    // Both values differ from what the first copy leaves behind, so a stray write shows up in the
    // checks at the end: Tank1 would read 9 instead of 3, and LevelOpen would be present.
    const std::string second = scenario("second.scn", "setting Tank1 9\nsetting LevelOpen 1\nscene 0\nframes 5\n");

    for (const std::vector<std::string>& args :
         {levelRun(data, "5"), std::vector<std::string>{"--script", second, "--data-dir", data.string()},
          std::vector<std::string>{"--replay", recording, "--headless", "--data-dir", data.string()}}) {
        ProgramProcess second(args);
        EXPECT_EQ(second.wait(), 1) << second.out() << second.err();
        EXPECT_EQ(second.err(), "ironshift: the data folder " + data.string() + " is in use by another copy of the game (process " +
                                    std::to_string(first.pid()) +
                                    "); close that copy first, or give this one its own --data-dir\n");
        EXPECT_EQ(second.out(), "");
    }

    first.signal(SIGTERM);
    // A process ended by a signal is reported as 128 plus the signal's number, here 128 + 15 =
    // 143.
    EXPECT_EQ(first.wait(), 128 + SIGTERM) << first.err();
    EXPECT_EQ(settingOnDisk(data / "settings.db", "Tank1"), 3) << "the first copy's save stands";
    EXPECT_EQ(settingOnDisk(data / "settings.db", "LevelOpen"), -1) << "the second copy wrote nothing (-1: absent)";
}

TEST(DataFolderLock, AKilledHolderLetsGoOfTheFolder) {
    auto folder = iron::DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    {
        ProgramProcess first(levelRun(folder->path(), "1000000"));
        ASSERT_TRUE(first.waitForError("Level_Started")) << first.err();
        // SIGKILL cannot be caught, so the program gets no chance to run cleanup code. The folder
        // has to come free without its help.
        first.signal(SIGKILL);
        EXPECT_EQ(first.wait(), 128 + SIGKILL);
    }
    ProgramProcess next(levelRun(folder->path(), "5"));
    EXPECT_EQ(next.wait(), 0) << next.err();
}

TEST(DataFolderLock, ThreeCopiesStartedAtOnceOnAnEmptyFolder) {
    auto folder = iron::DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    const fs::path data = folder->path() / "data";
    std::vector<std::unique_ptr<ProgramProcess>> copies;
    // All three are started before the first wait, so they race to create a data folder that does
    // not exist yet.
    for (int i = 0; i < 3; ++i) copies.push_back(std::make_unique<ProgramProcess>(levelRun(data, "30")));
    int played = 0;
    for (auto& copy : copies) {
        const int status = copy->wait();
        // Losing the race to create the folder or its files must not surface as an error. The one
        // accepted reason to fail is that another copy holds the folder.
        EXPECT_EQ(copy->err().find("already exists"), std::string::npos) << copy->err();
        if (status == 0) {
            ++played;
        } else {
            EXPECT_EQ(status, 1) << copy->err();
            EXPECT_NE(copy->err().find("is in use by another copy of the game (process "), std::string::npos) << copy->err();
        }
    }
    // How many get to play depends on timing: a copy that starts after another has finished its 30
    // frames finds the folder free. One to three successes are therefore all correct.
    EXPECT_GE(played, 1);
    EXPECT_TRUE(fs::exists(data / "settings.db"));
}

// Whatever stands where the lock file goes in a folder that can be written keeps every copy out,
// with one line naming it: a copy that ran without the lock would save over another's progress.
TEST(DataFolderLock, ALockFileThatCannotBeLockedIsARefusal) {
    auto folder = iron::DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    struct Case {
        const char* what;
        void (*make)(const fs::path& lock);
        const char* why;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& lock) { fs::create_directory(lock); }, "it is a folder"},
        {"a dangling symlink", [](const fs::path& lock) { fs::create_symlink(lock.parent_path() / "gone", lock); },
         "it is a symbolic link"},
        {"a symlink to a file",
         [](const fs::path& lock) {
             std::FILE* f = std::fopen((lock.parent_path() / "elsewhere").c_str(), "w");
             if (f != nullptr) std::fclose(f);
             fs::create_symlink(lock.parent_path() / "elsewhere", lock);
         },
         "it is a symbolic link"},
        {"a FIFO", [](const fs::path& lock) { ::mkfifo(lock.c_str(), 0644); }, "it is not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = folder->path() / c.what;
        fs::create_directories(data);
        const fs::path lock = data / "ironshift.lock";
        c.make(lock);
        ProgramProcess run(levelRun(data, "5"));
        EXPECT_EQ(run.wait(), 1);
        EXPECT_EQ(run.err(), "ironshift: the data folder's lock file " + lock.string() + " cannot be used (" + c.why +
                                 "); remove it if no copy of the game is running, or give this copy its own --data-dir\n");
        EXPECT_EQ(run.out(), "");
        EXPECT_FALSE(fs::exists(data / "settings.db"));
    }
}

// Tests run as root, who opens anyone's file: the errors another user would meet are handed in.
TEST(DataFolderLock, OnlyAFolderThatCannotBeWrittenRunsWithoutTheLock) {
    auto folder = iron::DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    const fs::path lock = folder->path() / "ironshift.lock";

    for (int error : {EROFS, EACCES, EPERM, ENOENT}) {
        auto unlocked = iron::DataFolderLock::afterOpenFailure(folder->path(), error);
        ASSERT_TRUE(unlocked) << error << ": " << unlocked.error();
        EXPECT_FALSE(unlocked->held());
    }
    // Another user's lock file in a folder this user can write (a run under sudo leaves one).
    std::FILE* f = std::fopen(lock.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    for (int error : {EACCES, EPERM}) {
        auto refused = iron::DataFolderLock::afterOpenFailure(folder->path(), error);
        ASSERT_FALSE(refused) << error;
        EXPECT_NE(refused.error().find(lock.string() + " cannot be used (" + std::strerror(error) +
                                       ": it belongs to another user"),
                  std::string::npos)
            << refused.error();
    }
    EXPECT_FALSE(iron::DataFolderLock::afterOpenFailure(folder->path(), EIO));
}

}  // namespace
}  // namespace apptest
