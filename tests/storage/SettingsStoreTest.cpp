// The settings store's contract: absent keys read 0, a set is visible at once and survives a
// reopen, any int round-trips, keys are data (never SQL), and the default data folder.

#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/TextLimit.h"
#include "storage/StorageFixture.h"

namespace storagetest {
namespace {

using iron::Log;
using iron::SettingsStore;
using iron::kMaxStoredText;

std::size_t allLines(const Log& log) { return log.lines().size() + log.errors().size(); }

TEST(SettingsStore, AbsentKeyReadsZero) {
    TempDir dir;
    Log log;
    auto store = SettingsStore::open(dir.path(), log);
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("LevelOpen"), 0);
    EXPECT_FALSE(store->hasKey("LevelOpen"));
    EXPECT_EQ(store->file(), dir.path() / "settings.db");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "settings.db"));
    EXPECT_EQ(allLines(log), 0u);
}

TEST(SettingsStore, SetIsVisibleAtOnce) {
    TempDir dir;
    Log log;
    auto store = SettingsStore::open(dir.path(), log);
    store->setInt("LevelOpen", 3);
    EXPECT_EQ(store->getInt("LevelOpen"), 3);
    EXPECT_TRUE(store->hasKey("LevelOpen"));
    store->setInt("LevelOpen", 4);
    EXPECT_EQ(store->getInt("LevelOpen"), 4);
    store->setInt("LevelOpen", 0);
    EXPECT_EQ(store->getInt("LevelOpen"), 0);
    EXPECT_TRUE(store->hasKey("LevelOpen"));  // set to 0 is still set
}

TEST(SettingsStore, ValuesSurviveAReopen) {
    TempDir dir;
    {
        Log log;
        auto store = SettingsStore::open(dir.path(), log);
        store->setInt("LevelOpen", 7);
        store->setInt("Tank1", 1);
        store->setInt("LevelNum", 2);
        store->setInt("LevelOpen", 8);  // the last write wins
    }
    Log log;
    auto store = SettingsStore::open(dir.path(), log);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("LevelOpen"), 8);
    EXPECT_EQ(store->getInt("Tank1"), 1);
    EXPECT_EQ(store->getInt("LevelNum"), 2);
    EXPECT_EQ(store->getInt("Tank2"), 0);
    EXPECT_EQ(allLines(log), 0u);
}

TEST(SettingsStore, CreatesTheDataFolder) {
    TempDir dir;
    Log log;
    auto nested = dir.path() / "a" / "b" / "ironshift";
    auto store = SettingsStore::open(nested, log);
    ASSERT_TRUE(store->persistent());
    store->setInt("x", 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(nested / "settings.db"));
    EXPECT_EQ(allLines(log), 0u);
}

TEST(SettingsStore, NegativeAndExtremeValuesRoundTrip) {
    const std::vector<std::pair<std::string, int>> values = {
        {"min", INT_MIN}, {"max", INT_MAX}, {"minus-one", -1}, {"zero", 0}, {"one", 1}, {"big-negative", -2000000000},
    };
    TempDir dir;
    {
        Log log;
        auto store = SettingsStore::open(dir.path(), log);
        for (const auto& [key, value] : values) {
            store->setInt(key, value);
            EXPECT_EQ(store->getInt(key), value) << key;
        }
    }
    Log log;
    auto store = SettingsStore::open(dir.path(), log);
    for (const auto& [key, value] : values) EXPECT_EQ(store->getInt(key), value) << key;
    EXPECT_EQ(allLines(log), 0u);
}

TEST(SettingsStore, KeysAreDataNotSql) {
    const std::vector<std::string> keys = {
        "",
        "'; DROP TABLE settings; --",
        "\" OR 1=1 --",
        "Tank1",
        "tank1",  // keys are case-sensitive
        "ключ-ünïcode-鍵",
        std::string("nul\0inside", 10),
        std::string("nul"),
        std::string(4000, 'k'),
    };
    TempDir dir;
    {
        Log log;
        auto store = SettingsStore::open(dir.path(), log);
        for (std::size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i) + 100);
    }
    Log log;
    auto store = SettingsStore::open(dir.path(), log);
    ASSERT_TRUE(store->persistent());
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->getInt(keys[i]), static_cast<int>(i) + 100) << i;
    EXPECT_EQ(allLines(log), 0u);
}

// A key longer than a recording can carry is refused with one line (the rest of the store goes
// on); one at the limit is kept like any other.
TEST(SettingsStore, AKeyPastTheStoredTextLimitIsRefused) {
    TempDir dir;
    Log log;
    auto store = SettingsStore::open(dir.path(), log);
    const std::string longest(kMaxStoredText, 'k');
    const std::string tooLong(kMaxStoredText + 1, 'k');
    store->setInt(longest, 1);
    store->setInt(tooLong, 2);
    EXPECT_EQ(store->getInt(longest), 1);
    EXPECT_FALSE(store->hasKey(tooLong));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("a key may be at most 65536 bytes"), std::string::npos) << log.errors()[0];
    EXPECT_LT(log.errors()[0].size(), 300u);
}

TEST(SettingsStore, InMemoryStoreKeepsValuesAndSaysNothing) {
    Log log;
    auto store = SettingsStore::inMemory(log);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->file(), std::filesystem::path());
    EXPECT_EQ(store->getInt("k"), 0);
    store->setInt("k", -5);
    EXPECT_EQ(store->getInt("k"), -5);
    EXPECT_TRUE(store->hasKey("k"));
    EXPECT_EQ(allLines(log), 0u);
}

TEST(SettingsStore, UsesAWriteAheadLog) {
    TempDir dir;
    Log log;
    auto store = SettingsStore::open(dir.path(), log);
    store->setInt("k", 1);
    // Writes go to the WAL; the main file gets them at checkpoints (and when the last connection closes).
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.db-wal"));
    EXPECT_EQ(readFile(dir / "settings.db").substr(18, 2), std::string("\2\2"));  // header: WAL read/write versions
}

TEST(SettingsStore, ZeroByteFileIsAFirstRun) {
    TempDir dir;
    writeFile(dir / "settings.db", "");
    Log log;
    auto store = SettingsStore::open(dir.path(), log);
    EXPECT_TRUE(store->persistent());
    store->setInt("k", 2);
    EXPECT_EQ(store->getInt("k"), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.db.corrupt-1"));
    EXPECT_EQ(allLines(log), 0u);
}

// Sets (or clears) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Openers racing on an empty folder each ask again inside the write lock whether the schema is
// there yet; none trips over another's table ("table settings already exists"), and every value
// set reaches the file.
TEST(SettingsStore, OpenersRacingOnAnEmptyFolderAllGetTheSchema) {
    for (int round = 0; round < 5; ++round) {
        TempDir dir;
        constexpr int kOpeners = 6;
        std::vector<Log> logs(kOpeners);
        std::vector<std::thread> openers;
        for (int i = 0; i < kOpeners; ++i) {
            openers.emplace_back([&, i] {
                auto store = SettingsStore::open(dir.path(), logs[static_cast<std::size_t>(i)]);
                store->setInt("Opener" + std::to_string(i), i + 1);
            });
        }
        for (std::thread& t : openers) t.join();
        // A busy file may delay an opener (its set is then written on its next try); none fails
        // for the schema.
        for (const Log& log : logs) {
            for (const std::string& line : log.errors()) EXPECT_EQ(line.find("already exists"), std::string::npos) << line;
        }
        Log log;
        auto store = SettingsStore::open(dir.path(), log);
        for (int i = 0; i < kOpeners; ++i) EXPECT_EQ(store->getInt("Opener" + std::to_string(i)), i + 1);
    }
}

TEST(SettingsStore, DefaultDataDirFollowsXdg) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(iron::defaultDataDir(), std::filesystem::path("/srv/data/ironshift"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(iron::defaultDataDir(), std::filesystem::path("/home/player/.local/share/ironshift"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/path");  // XDG says a relative path is to be ignored
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(iron::defaultDataDir(), std::filesystem::path("/home/player/.local/share/ironshift"));
    }
}

}  // namespace
}  // namespace storagetest
