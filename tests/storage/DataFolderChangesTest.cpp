// When the browser build copies the data folder to IndexedDB: after any change to the settings
// or the analytics, even a settings rewrite of the same size within one second of file time
// (the browser's clock for files is whole seconds), and never for the log alone.

#include "platform/storage/DataFolderChanges.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"
#include "storage/StorageFixture.h"

namespace storagetest {
namespace {

using iron::DataFolderChanges;
using iron::Log;
using iron::SettingsStore;

struct FileLook {
    std::uintmax_t size;
    std::filesystem::file_time_type time;
};

std::map<std::filesystem::path, FileLook> lookAt(const std::filesystem::path& dir) {
    std::map<std::filesystem::path, FileLook> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file()) out[entry.path()] = {entry.file_size(), entry.last_write_time()};
    }
    return out;
}

void append(const std::filesystem::path& file, const std::string& line) {
    std::ofstream(file, std::ios::app) << line << '\n';
}

TEST(DataFolderChanges, ASettingsRewriteOfTheSameSizeAndTimeIsStillAChange) {
    TempDir dir;
    Log log;
    auto store = SettingsStore::open(dir.path(), log);
    DataFolderChanges changes(dir.path(), store->writes());
    EXPECT_FALSE(changes.changed(store->writes()));

    // Each set closed at once: the write-ahead log folds into settings.db, which keeps its size.
    store->setInt("Tank1", 1);
    store->close();
    EXPECT_TRUE(changes.changed(store->writes()));
    const auto before = lookAt(dir.path());

    // The next win in the same second: a clock in whole seconds leaves every time as it was.
    store->setInt("Tank1", 2);
    store->close();
    for (const auto& [file, look] : before) std::filesystem::last_write_time(file, look.time);
    const auto after = lookAt(dir.path());
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [file, look] : before) ASSERT_EQ(after.at(file).size, look.size) << file;

    EXPECT_TRUE(changes.changed(store->writes()));
    EXPECT_FALSE(changes.changed(store->writes())) << "one change is one copy";
}

TEST(DataFolderChanges, AnalyticsAndNewOrRemovedFilesCountTheLogDoesNot) {
    TempDir dir;
    append(dir / "analytics.jsonl", R"({"event":"app_open"})");
    append(dir / "ironshift.log", "started");
    DataFolderChanges changes(dir.path(), 0);

    struct Case {
        const char* what;
        void (*act)(const TempDir&);
        bool changed;
    };
    const Case cases[] = {
        {"nothing", [](const TempDir&) {}, false},
        {"a log line", [](const TempDir& d) { append(d / "ironshift.log", "a line"); }, false},
        {"an analytics line", [](const TempDir& d) { append(d / "analytics.jsonl", R"({"event":"level_start"})"); }, true},
        {"a new file", [](const TempDir& d) { writeFile(d / "settings.db.corrupt-1", "x"); }, true},
        {"a removed file", [](const TempDir& d) { std::filesystem::remove(d / "settings.db.corrupt-1"); }, true},
        {"a folder", [](const TempDir& d) { std::filesystem::create_directory(d / "shots"); }, false},
    };
    for (const Case& c : cases) {
        c.act(dir);
        EXPECT_EQ(changes.changed(0), c.changed) << c.what;
    }

    // A copy made anyway (the run ends) starts the next look from there.
    append(dir / "analytics.jsonl", R"({"event":"app_close"})");
    changes.reset(0);
    EXPECT_FALSE(changes.changed(0));
}

}  // namespace
}  // namespace storagetest
