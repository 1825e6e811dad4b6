// The store does not give up on the player's progress: a write the disk refuses (a full disk,
// another copy of the game holding the file) is kept in memory, said once on the log and once to
// the player, and written with the next change once the disk takes it again; a restart then finds
// every value. A folder that cannot be written still has its saved progress read.

#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"
#include "storage/FaultyVfs.h"
#include "storage/StorageFixture.h"
#include "support/SmallDisk.h"

namespace storagetest {
namespace {

using iron::Log;
using iron::SettingsStore;
using iron::SettingsStoreOptions;
namespace fs = std::filesystem;

struct Told {
    std::vector<std::string> texts;
    SettingsStoreOptions options(const char* vfs = "") {
        SettingsStoreOptions o;
        o.busyTimeoutMs = 20;
        o.vfs = vfs;
        o.tellPlayer = [this](const std::string& text) { texts.push_back(text); };
        return o;
    }
};

void expectOnDisk(const fs::path& dir, const std::vector<std::pair<std::string, int>>& expected) {
    Log log;
    auto store = SettingsStore::open(dir, log);
    ASSERT_TRUE(store->persistent());
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    for (const auto& [key, value] : expected) EXPECT_EQ(store->getInt(key), value) << key;
}

struct DiskFullGuard {
    ~DiskFullGuard() { setDiskFull(false); }
};

TEST(SettingsStoreResilience, ADiskThatFillsUpAndThenFreesSpaceLosesNoWrite) {
    TempDir dir;
    ASSERT_NE(faultyVfs(), nullptr);
    DiskFullGuard guard;
    Told told;
    Log log;
    auto store = SettingsStore::open(dir.path(), log, told.options(faultyVfs()));
    store->setInt("LevelOpen", 1);
    ASSERT_TRUE(store->persistent());

    setDiskFull(true);
    store->setInt("Tank1", 2);
    store->setInt("Tank2", 3);
    store->setInt("LevelOpen", 2);
    EXPECT_EQ(store->getInt("LevelOpen"), 2) << "a refused write is still visible";
    EXPECT_EQ(store->unsaved(), 3u);
    EXPECT_FALSE(store->persistent());
    ASSERT_EQ(told.texts.size(), 1u) << "the player is told once";
    EXPECT_NE(told.texts[0].find("the disk is full"), std::string::npos) << told.texts[0];
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("kept in memory"), std::string::npos) << log.errors()[0];

    setDiskFull(false);
    store->setInt("LevelNum", 1);
    EXPECT_EQ(store->unsaved(), 0u);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(told.texts.size(), 1u);

    // A second spell of a full disk is told again; this time close (the shutdown) writes it.
    setDiskFull(true);
    store->setInt("Tank1", 5);
    EXPECT_EQ(told.texts.size(), 2u);
    setDiskFull(false);
    store->close();
    EXPECT_EQ(store->unsaved(), 0u);
    store.reset();

    expectOnDisk(dir.path(), {{"LevelOpen", 2}, {"Tank1", 5}, {"Tank2", 3}, {"LevelNum", 1}});
}

TEST(SettingsStoreResilience, ADiskFullAtStartStillReadsTheSavedValues) {
    TempDir dir;
    {
        Log log;
        SettingsStore::open(dir.path(), log)->setInt("Tank1", 4);
    }
    DiskFullGuard guard;
    setDiskFull(true);
    Told told;
    Log log;
    auto store = SettingsStore::open(dir.path(), log, told.options(faultyVfs()));
    EXPECT_EQ(store->getInt("Tank1"), 4);
    store->setInt("Tank2", 1);
    setDiskFull(false);
    store->setInt("LevelOpen", 1);
    store.reset();
    expectOnDisk(dir.path(), {{"Tank1", 4}, {"Tank2", 1}, {"LevelOpen", 1}});
}

// Another copy of the game, in a process of its own, holding the write lock until told to let go.
// Forked while this process has no connection to the file: SQLite's per-file state must not be
// inherited across fork.
class LockHolder {
public:
    explicit LockHolder(const fs::path& file) {
        if (::pipe(toChild_) != 0 || ::pipe(fromChild_) != 0) return;
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            sqlite3* db = nullptr;
            char c = 0;
            if (::read(toChild_[0], &c, 1) != 1) ::_exit(2);
            if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) ::_exit(3);
            if (sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO settings VALUES('Coins', 7)", nullptr, nullptr, nullptr) !=
                SQLITE_OK)
                ::_exit(4);
            if (::write(fromChild_[1], "L", 1) != 1 || ::read(toChild_[0], &c, 1) != 1) ::_exit(5);
            if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(6);
            sqlite3_close(db);
            ::_exit(::write(fromChild_[1], "R", 1) == 1 ? 0 : 7);
        }
    }
    ~LockHolder() {
        if (pid_ > 0 && !released_) release();
    }
    // Takes the lock; true once the other process holds it.
    bool lock() {
        char c = 0;
        return pid_ > 0 && ::write(toChild_[1], "G", 1) == 1 && ::read(fromChild_[0], &c, 1) == 1 && c == 'L';
    }
    // Lets go of the lock; true when the other process committed and ended well.
    bool release() {
        released_ = true;
        char c = 0;
        bool ok = ::write(toChild_[1], "U", 1) == 1 && ::read(fromChild_[0], &c, 1) == 1 && c == 'R';
        int status = 0;
        ::waitpid(pid_, &status, 0);
        return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    int toChild_[2] = {-1, -1};
    int fromChild_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool released_ = false;
};

TEST(SettingsStoreResilience, AnotherProcessHoldingTheWriteLockDelaysWritesButLosesNone) {
    TempDir dir;
    {
        Log log;
        SettingsStore::open(dir.path(), log)->setInt("LevelOpen", 1);
    }
    LockHolder other(dir / "settings.db");
    Told told;
    Log log;
    auto store = SettingsStore::open(dir.path(), log, told.options());
    ASSERT_TRUE(other.lock());
    store->setInt("Tank1", 3);
    store->setInt("Tank2", 1);
    EXPECT_EQ(store->getInt("Tank1"), 3);
    EXPECT_EQ(store->unsaved(), 2u);
    ASSERT_EQ(told.texts.size(), 1u);
    EXPECT_NE(told.texts[0].find("another copy of the game"), std::string::npos) << told.texts[0];
    EXPECT_EQ(log.errors().size(), 1u);

    ASSERT_TRUE(other.release());
    store->setInt("LevelNum", 2);
    EXPECT_EQ(store->unsaved(), 0u);
    EXPECT_EQ(store->getInt("Coins"), 7) << "the other copy's write is read back when the store reopens";
    store.reset();
    expectOnDisk(dir.path(), {{"LevelOpen", 1}, {"Tank1", 3}, {"Tank2", 1}, {"LevelNum", 2}, {"Coins", 7}});
}

// What a store opened on a folder that cannot be written does, as one line of text.
std::string readOnlyRun(const fs::path& data) {
    const std::string before = readFile(data / "settings.db");
    std::vector<std::string> told;
    SettingsStoreOptions options;
    options.tellPlayer = [&told](const std::string& text) { told.push_back(text); };
    Log log;
    auto store = SettingsStore::open(data, log, options);
    std::ostringstream out;
    out << "LevelOpen=" << store->getInt("LevelOpen") << " Tank1=" << store->getInt("Tank1");
    store->setInt("LevelOpen", 3);
    store->setInt("Tank2", 1);
    out << " after=" << store->getInt("LevelOpen") << " unsaved=" << store->unsaved() << " told=" << told.size()
        << " errors=" << log.errors().size() << " unchanged=" << (readFile(data / "settings.db") == before);
    store.reset();
    return out.str();
}

// Runs readOnlyRun on `data` made read-only: by permissions for an ordinary user, else (root
// writes through permissions) in a private mount namespace where the folder is a read-only bind
// mount. "" when neither can be had here.
std::string inReadOnlyFolder(const fs::path& data) {
    if (::geteuid() != 0) {
        ::chmod(data.c_str(), 0555);
        std::string result = readOnlyRun(data);
        ::chmod(data.c_str(), 0755);
        return result;
    }
    int fds[2];
    if (::pipe(fds) != 0) return "";
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        bool ok = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                  ::mount(data.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                  ::mount(nullptr, data.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        std::string result = ok ? readOnlyRun(data) : "";
        ::_exit(::write(fds[1], result.data(), result.size()) == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

TEST(SettingsStoreResilience, AFolderThatCannotBeWrittenStillReadsTheSavedProgress) {
    TempDir dir;
    const fs::path data = dir / "data";
    {
        Log log;
        auto store = SettingsStore::open(data, log);
        store->setInt("LevelOpen", 2);
        store->setInt("Tank1", 4);
    }
    const std::string result = inReadOnlyFolder(data);
    if (result.empty()) GTEST_SKIP() << "no way to make a read-only folder here (root without mount rights)";
    // Read, changes kept for the run, one log line at open and one notice at the first refused write.
    EXPECT_EQ(result, "LevelOpen=2 Tank1=4 after=3 unsaved=2 told=1 errors=1 unchanged=1");
}

TEST(SettingsStoreResilience, AReadOnlyFolderWithALeftoverWriteAheadLogStillReadsTheProgressInIt) {
    TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    {
        // A run killed mid-level: its writes are in the -wal, none checkpointed into the file.
        Log log;
        auto store = SettingsStore::open(dir / "live", log);
        store->setInt("LevelOpen", 2);
        store->setInt("Tank1", 4);
        for (const char* name : {"settings.db", "settings.db-wal"}) fs::copy_file(dir / "live" / name, data / name);
    }
    ASSERT_GT(fs::file_size(data / "settings.db-wal"), 0u);
    ASSERT_FALSE(fs::exists(data / "settings.db-shm"));
    const std::string result = inReadOnlyFolder(data);
    if (result.empty()) GTEST_SKIP() << "no way to make a read-only folder here (root without mount rights)";
    EXPECT_EQ(result, "LevelOpen=2 Tank1=4 after=3 unsaved=2 told=1 errors=1 unchanged=1");
    EXPECT_FALSE(fs::exists(data / "settings.db-shm"));
}

TEST(SettingsStoreResilience, ADiskFullAtOpenSaysSoAndClosingSaysWhatIsLostOnce) {
    std::optional<std::string> result = testsupport::withSmallDisk(256 * 1024, [](const testsupport::SmallDisk& disk) {
        fs::create_directories(disk.root() / "data");
        if (!disk.fill()) return std::string("the disk did not fill");
        Told told;
        Log log;
        {
            auto store = SettingsStore::open(disk.root() / "data", log, told.options());
            store->setInt("Tank1", 2);
            store->close();  // the clean shutdown; the destructor closes again
        }
        std::ostringstream out;
        for (const std::string& line : log.errors()) {
            if (line.find("the disk is full") != std::string::npos) out << "full;";
            if (line.find("I/O error") != std::string::npos) out << "io;";
            if (line.find("closing with 1 value(s) that could not be saved") != std::string::npos) out << "closing;";
        }
        out << " told: " << (told.texts.empty() ? "" : told.texts.front());
        return out.str();
    });
    if (!result) GTEST_SKIP() << "no small disk can be mounted here";
    EXPECT_EQ(result->substr(0, result->find(" told:")), "full;full;closing;") << *result;
    EXPECT_NE(result->find("told: Progress could not be saved: the disk is full."), std::string::npos) << *result;
}

TEST(SettingsStoreResilience, ASpecialFolderReadsNothingAndKeepsValuesInMemory) {
    Log log;
    Told told;
    auto store = SettingsStore::open("/proc", log, told.options());
    EXPECT_FALSE(store->persistent());
    store->setInt("Tank1", 2);
    EXPECT_EQ(store->getInt("Tank1"), 2);
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(told.texts.size(), 1u);
    EXPECT_FALSE(fs::exists("/proc/settings.db"));
}

}  // namespace
}  // namespace storagetest
