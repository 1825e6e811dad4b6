// A settings file that cannot be read is moved aside (never deleted, never over an earlier one),
// one log line names both paths, and the store starts empty; a sound file with bad rows keeps its
// good ones; a folder that cannot be written keeps the values in memory for the run and says so
// once.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"
#include "storage/StorageFixture.h"

namespace storagetest {
namespace {

using iron::Log;
using iron::SettingsStore;
namespace fs = std::filesystem;

// Joins both streams of the log, ordinary lines first and then errors, so a test that expects one
// line also catches a second one written to the other stream. The result is not in time order.
// Both iterators must come from one container, so errors() has to hand out a reference.
std::vector<std::string> allLines(const Log& log) {
    std::vector<std::string> out = log.lines();
    out.insert(out.end(), log.errors().begin(), log.errors().end());
    return out;
}

// A real settings file with many values (several pages), closed cleanly.
void makeGoodStore(const fs::path& dir) {
    // The store is destroyed on return, which closes the database, so callers can read or cut
    // settings.db as one complete file with nothing still waiting in a -wal.
    Log log;
    auto store = SettingsStore::open(dir, log);
    // The keys are 27 to 29 characters long, about 11.5 KB of key text in 400 rows before any
    // overhead, enough to fill more than three 4096-byte pages.
    for (int i = 0; i < 400; ++i) store->setInt("some-rather-long-key-name-" + std::to_string(i), i);
}

// Runs SQL on a fresh SQLite file, as another program might have left it.
void makeSqliteFile(const fs::path& file, const char* sql, bool leaveWal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    if (leaveWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_close(db);
}

#define kOwnTable                                                                          \
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;" \
    "INSERT INTO settings VALUES('LevelOpen', 3); PRAGMA user_version = 1;"

struct CorruptCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::function<void(const fs::path& dir)> make;  // leaves a bad dir/settings.db
};

const std::vector<CorruptCase>& corruptCases() {
    static const std::vector<CorruptCase> cases = {
        {"TruncatedToHalf",
         [](const fs::path& dir) {
             makeGoodStore(dir);
             std::string bytes = readFile(dir / "settings.db");
             ASSERT_GT(bytes.size(), 3u * 4096u);
             writeFile(dir / "settings.db", bytes.substr(0, bytes.size() / 2));
         }},
        {"TruncatedInsideTheHeader",
         [](const fs::path& dir) {
             makeGoodStore(dir);
             writeFile(dir / "settings.db", readFile(dir / "settings.db").substr(0, 10));
         }},
        {"RandomBytes",
         [](const fs::path& dir) {
             std::mt19937 random(42);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(random() & 0xff);
             writeFile(dir / "settings.db", bytes);
         }},
        {"AnotherSchema",
         [](const fs::path& dir) {
             makeSqliteFile(dir / "settings.db",
                            "CREATE TABLE scores(name TEXT, points REAL); INSERT INTO scores VALUES('ada', 12.5);");
         }},
        {"SettingsTableOfAnotherShape",
         [](const fs::path& dir) {
             makeSqliteFile(dir / "settings.db",
                            "CREATE TABLE settings(key TEXT, value TEXT); INSERT INTO settings VALUES('LevelOpen', 'three');"
                            "PRAGMA user_version = 1;");
         }},
        // The game's own table and rows, with something beside it that the game never makes.
        {"ATriggerThatWipesTheProgress",
         [](const fs::path& dir) {
             makeSqliteFile(dir / "settings.db", kOwnTable "CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings; END;");
         }},
        {"AView", [](const fs::path& dir) { makeSqliteFile(dir / "settings.db", kOwnTable "CREATE VIEW levels AS SELECT * FROM settings;"); }},
        {"AnotherTableBeside",
         [](const fs::path& dir) { makeSqliteFile(dir / "settings.db", kOwnTable "CREATE TABLE notes(text TEXT);"); }},
        {"AnIndex", [](const fs::path& dir) { makeSqliteFile(dir / "settings.db", kOwnTable "CREATE INDEX byValue ON settings(value);"); }},
        {"AGeneratedColumn",
         [](const fs::path& dir) {
             makeSqliteFile(dir / "settings.db",
                            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL, twice INTEGER AS (value * 2))"
                            " WITHOUT ROWID; INSERT INTO settings(key, value) VALUES('LevelOpen', 3); PRAGMA user_version = 1;");
         }},
        {"ACheckOnTheTable",
         [](const fs::path& dir) {
             makeSqliteFile(dir / "settings.db",
                            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL CHECK(value < 4)) WITHOUT ROWID;"
                            " INSERT INTO settings VALUES('LevelOpen', 3); PRAGMA user_version = 1;");
         }},
        {"NewerSchemaVersion",
         [](const fs::path& dir) {
             makeSqliteFile(dir / "settings.db",
                            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                            "INSERT INTO settings VALUES('LevelOpen', 3); PRAGMA user_version = 2;");
         }},
    };
    return cases;
}

class CorruptFile : public testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptFile, IsMovedAsideWithOneLineAndTheStoreStartsEmpty) {
    TempDir dir;
    GetParam().make(dir.path());
    const fs::path file = dir / "settings.db";
    const fs::path moved = dir / "settings.db.corrupt-1";
    // Must be read before the open below, which puts a fresh database at this path.
    const std::string original = readFile(file);
    ASSERT_FALSE(original.empty());

    Log log;
    auto store = SettingsStore::open(dir.path(), log);

    // The bad file is kept byte for byte under the new name.
    ASSERT_TRUE(fs::is_regular_file(moved));
    EXPECT_EQ(readFile(moved), original);
    // One line, naming both paths.
    auto lines = allLines(log);
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines.front());
    // The closing quote matters: settings.db is also the beginning of settings.db.corrupt-1, so
    // without it the moved path alone would satisfy this check.
    EXPECT_NE(lines[0].find(file.string() + "'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(moved.string()), std::string::npos) << lines[0];
    // A fresh, working, persistent store.
    EXPECT_TRUE(store->persistent());
    // Some cases stored LevelOpen and others the long keys; neither may leak into the new store,
    // and a missing key reads as 0.
    EXPECT_FALSE(store->hasKey("LevelOpen"));
    EXPECT_FALSE(store->hasKey("some-rather-long-key-name-0"));
    EXPECT_EQ(store->getInt("LevelOpen"), 0);
    store->setInt("LevelOpen", 5);
    EXPECT_EQ(store->getInt("LevelOpen"), 5);
    // Closes the first store, so the 5 read below has to come from disk and not from its memory.
    store.reset();

    Log again;
    store = SettingsStore::open(dir.path(), again);
    EXPECT_EQ(store->getInt("LevelOpen"), 5);
    EXPECT_TRUE(allLines(again).empty());
    EXPECT_EQ(readFile(moved), original);
    // A second open that rejected the fresh file would have taken the next number.
    EXPECT_FALSE(fs::exists(dir / "settings.db.corrupt-2"));
}

INSTANTIATE_TEST_SUITE_P(SettingsStore, CorruptFile, testing::ValuesIn(corruptCases()),
                         [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST(SettingsStoreRecovery, ASoundFileWithBadRowsKeepsItsGoodRowsAndTheOriginalIsSetAside) {
    TempDir dir;
    // As a settings file edited by hand might be: the header and schema are ours, two rows are not.
    makeSqliteFile(dir / "settings.db",
                   "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                   "INSERT INTO settings VALUES('LevelOpen', 2), ('Tank1', 'five'), ('Tank2', 4), ('Coins', 99999999999);"
                   "PRAGMA user_version = 1;");
    // 'five' stays text in the INTEGER column because it cannot be converted, and 99999999999 fits
    // SQLite's 64-bit integer but not an int, whose maximum is 2147483647. Both rows pass the
    // schema and fail only when read as settings.
    const std::string original = readFile(dir / "settings.db");
    {
        Log log;
        auto store = SettingsStore::open(dir.path(), log);
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(store->getInt("LevelOpen"), 2);
        EXPECT_EQ(store->getInt("Tank2"), 4);
        EXPECT_FALSE(store->hasKey("Tank1"));
        EXPECT_FALSE(store->hasKey("Coins"));
        // One line for each dropped row, one for what was kept and where the original went.
        ASSERT_EQ(log.errors().size(), 3u);
        // Coins is reported before Tank1 although it was inserted last: a WITHOUT ROWID table is
        // kept in primary key order.
        EXPECT_NE(log.errors()[0].find("'Coins' holds a value outside the int range"), std::string::npos) << log.errors()[0];
        EXPECT_NE(log.errors()[1].find("'Tank1' holds a value that is not an integer (five)"), std::string::npos)
            << log.errors()[1];
        EXPECT_NE(log.errors()[2].find((dir / "settings.db.corrupt-1").string()), std::string::npos) << log.errors()[2];
        EXPECT_EQ(readFile(dir / "settings.db.corrupt-1"), original);
        // A dropped key is free to be set again; the reopening below checks that the new value
        // lasts.
        store->setInt("Tank1", 1);
    }
    Log log;
    auto store = SettingsStore::open(dir.path(), log);
    // Silence here shows that the bad rows are gone from settings.db itself, otherwise each start
    // would report them again.
    EXPECT_TRUE(allLines(log).empty());
    EXPECT_EQ(store->getInt("LevelOpen"), 2);
    EXPECT_EQ(store->getInt("Tank2"), 4);
    EXPECT_EQ(store->getInt("Tank1"), 1);
}

// What the file holds beside the game's table is named in the line that sets it aside.
TEST(SettingsStoreRecovery, WhatIsBesideTheTableIsNamed) {
    TempDir dir;
    makeSqliteFile(dir / "settings.db", kOwnTable "CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings; END;");
    Log log;
    auto store = SettingsStore::open(dir.path(), log);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("cannot be read (another schema (a trigger \"wipe\"))"), std::string::npos) << log.errors()[0];
}

// A file that takes more than the store's bound to read is not one the game wrote: the read is
// interrupted and the file set aside, however long the statement would have run.
TEST(SettingsStoreRecovery, AReadPastTheInstructionBudgetIsInterruptedAndTheFileSetAside) {
    TempDir dir;
    makeGoodStore(dir.path());
    Log log;
    iron::SettingsStoreOptions options;
    options.instructionBudget = 1;
    auto store = SettingsStore::open(dir.path(), log, options);
    EXPECT_TRUE(fs::exists(dir / "settings.db.corrupt-1"));
    ASSERT_FALSE(log.errors().empty());
    EXPECT_NE(log.errors()[0].find("interrupted"), std::string::npos) << log.errors()[0];
}

// A value of 10 MB in a row that is not an integer: the row is dropped in a line of bounded size.
TEST(SettingsStoreRecovery, AHugeBadValueIsNotEchoedWhole) {
    TempDir dir;
    const std::string huge = "INSERT INTO settings VALUES('Huge', '" + std::string(10'000'000, 'v') + "');";
    makeSqliteFile(dir / "settings.db", (kOwnTable + huge).c_str());
    Log log;
    auto store = SettingsStore::open(dir.path(), log);
    EXPECT_EQ(store->getInt("LevelOpen"), 3);
    ASSERT_FALSE(log.errors().empty());
    for (const std::string& line : log.errors()) EXPECT_LT(line.size(), iron::kLogLineLimit + 40) << line.substr(0, 200);
    EXPECT_NE(log.errors()[0].find("... (1000"), std::string::npos) << log.errors()[0].substr(log.errors()[0].size() - 100);
}

TEST(SettingsStoreRecovery, NeverOverwritesAnEarlierMovedFile) {
    TempDir dir;
    writeFile(dir / "settings.db.corrupt-1", "kept by an earlier run");
    writeFile(dir / "settings.db.corrupt-2-wal", "an earlier run's log");  // a taken number, even by a side file
    writeFile(dir / "settings.db", "first bad file, long enough to be more than a header");
    {
        Log log;
        auto store = SettingsStore::open(dir.path(), log);
        EXPECT_TRUE(store->persistent());
        ASSERT_EQ(allLines(log).size(), 1u);
        // Number 1 is taken by a main file and number 2 by a lone -wal, so 3 is the first free
        // one. Using 2 would put an unrelated log beside the moved database, where SQLite would
        // look for its own.
        EXPECT_NE(allLines(log)[0].find((dir / "settings.db.corrupt-3").string()), std::string::npos);
    }
    // The store above is already closed by the end of its scope, so this replaces a file nobody
    // has open.
    writeFile(dir / "settings.db", "second bad file, also not a database at all");
    {
        Log log;
        auto store = SettingsStore::open(dir.path(), log);
        ASSERT_EQ(allLines(log).size(), 1u);
        EXPECT_NE(allLines(log)[0].find((dir / "settings.db.corrupt-4").string()), std::string::npos);
    }
    EXPECT_EQ(readFile(dir / "settings.db.corrupt-1"), "kept by an earlier run");
    EXPECT_EQ(readFile(dir / "settings.db.corrupt-2-wal"), "an earlier run's log");
    EXPECT_EQ(readFile(dir / "settings.db.corrupt-3"), "first bad file, long enough to be more than a header");
    EXPECT_EQ(readFile(dir / "settings.db.corrupt-4"), "second bad file, also not a database at all");
}

TEST(SettingsStoreRecovery, MovesTheWalAndShmAlong) {
    TempDir dir;
    // Another program's database in WAL mode, closed without a checkpoint: its rows are in the -wal.
    makeSqliteFile(dir / "settings.db",
                   "PRAGMA journal_mode = WAL; CREATE TABLE scores(name TEXT); INSERT INTO scores VALUES('ada');",
                   /*leaveWal=*/true);
    ASSERT_TRUE(fs::exists(dir / "settings.db-wal"));
    ASSERT_TRUE(fs::exists(dir / "settings.db-shm"));
    const std::string mainBytes = readFile(dir / "settings.db");
    const std::string walBytes = readFile(dir / "settings.db-wal");
    // An empty -wal would mean the row is in the main file, and the test would prove nothing about
    // moving the log.
    ASSERT_FALSE(walBytes.empty());

    Log log;
    auto store = SettingsStore::open(dir.path(), log);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(allLines(log).size(), 1u);
    EXPECT_EQ(readFile(dir / "settings.db.corrupt-1"), mainBytes);
    EXPECT_EQ(readFile(dir / "settings.db.corrupt-1-wal"), walBytes);
    // Only its presence is checked: the -shm is an index that SQLite can rebuild from the -wal.
    EXPECT_TRUE(fs::exists(dir / "settings.db.corrupt-1-shm"));

    // The moved pair still opens as the database it was.
    sqlite3* db = nullptr;
    // SQLite finds the log by adding "-wal" to the database's name, so the suffix has to follow
    // the new name. This open comes after the byte comparisons because it may itself change the
    // files.
    ASSERT_EQ(sqlite3_open((dir / "settings.db.corrupt-1").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM scores", -1, &stmt, nullptr), SQLITE_OK);
    // The row was never checkpointed, so finding it proves that the log is still paired with its
    // database.
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ada");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST(SettingsStoreRecovery, UnwritableFolderKeepsValuesInMemoryAndSaysSoOnce) {
    TempDir dir;
    // As root, permissions do not stop writes; a data folder whose parent is a regular file does.
    writeFile(dir / "not-a-folder", "plain file");
    const fs::path dataDir = dir / "not-a-folder" / "ironshift";

    Log log;
    auto store = SettingsStore::open(dataDir, log);
    EXPECT_FALSE(store->persistent());
    // Without a file behind the store, its path is empty.
    EXPECT_EQ(store->file(), fs::path());
    EXPECT_EQ(store->getInt("LevelOpen"), 0);
    for (int i = 0; i < 20; ++i) store->setInt("LevelOpen", i);
    store->setInt("Tank1", -3);
    EXPECT_EQ(store->getInt("LevelOpen"), 19);
    EXPECT_EQ(store->getInt("Tank1"), -3);
    EXPECT_TRUE(store->hasKey("Tank1"));

    auto lines = allLines(log);
    // Counted after 21 writes, so neither the open nor a later set may add a second line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(dataDir.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("memory"), std::string::npos) << lines[0];
    EXPECT_EQ(readFile(dir / "not-a-folder"), "plain file");
}

// Here the data folder's own path is the regular file, where the previous test had one as its
// parent.
TEST(SettingsStoreRecovery, DataFolderThatIsAFileKeepsValuesInMemory) {
    TempDir dir;
    writeFile(dir / "data", "plain file");
    Log log;
    auto store = SettingsStore::open(dir / "data", log);
    EXPECT_FALSE(store->persistent());
    store->setInt("k", 9);
    EXPECT_EQ(store->getInt("k"), 9);
    // Taken after the set, so the write that stays in memory adds no line to the one from the
    // open.
    EXPECT_EQ(allLines(log).size(), 1u);
}

}  // namespace
}  // namespace storagetest
