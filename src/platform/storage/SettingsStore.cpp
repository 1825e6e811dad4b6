#include "platform/storage/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"

// How the store keeps its promises:
// - One table, settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL), WITHOUT ROWID, and
//   PRAGMA user_version = kSchemaVersion. Anything else in the file is "another schema".
// - journal_mode=WAL with synchronous=FULL: every set is one autocommit statement whose commit
//   fsyncs the WAL, so a set that returned survives a kill (and a power cut). Cost: one fsync per
//   set, a few hundred microseconds to milliseconds; the game writes settings a few times a level.
// - Every value is also kept in a map, read at open: get never touches the disk, and the map is
//   what carries on when the disk cannot be written.
// - A file is checked before SQLite may write to it (header, then schema, quick_check and every
//   row), with checkpoint-on-close off, so a bad file and its -wal/-shm are moved aside as found.

namespace iron {

namespace {

constexpr int kSchemaVersion = 1;
constexpr const char* kFileName = "settings.db";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Why a file on disk could not be used.
struct OpenFailure {
    bool corrupt = false;  // the file is not a settings database: move it aside
    std::string reason;
};

// Renames `from` to `to` unless `to` exists. Returns 0 or an errno value (EEXIST when taken).
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // A file system without RENAME_NOREPLACE: check, then rename (a race only with ourselves).
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return EEXIST;
    if (std::rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno;
}

// fsync on a folder, so a newly created file's name is durable too.
void syncFolder(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

struct SettingsStore::Impl {
    Log* log = nullptr;
    std::filesystem::path path;  // the database file; empty for a memory store
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::map<std::string, int, std::less<>> values;
    bool saidMemory = false;  // the "kept in memory" line has been written
    std::mutex mutex;

    ~Impl() { closeDb(); }

    void closeDb() {
        if (upsert != nullptr) sqlite3_finalize(upsert);
        upsert = nullptr;
        if (db != nullptr) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string dbError() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

    // Writes the one line that says values stay in memory (once per store).
    void fallBackToMemory(const std::string& why) {
        closeDb();
        if (saidMemory) return;
        saidMemory = true;
        log->error("settings: " + why + "; settings are kept in memory for this run and will not be saved");
    }

    bool exec(const char* sql, std::string& error) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        error = message != nullptr ? message : dbError();
        sqlite3_free(message);
        return false;
    }

    // The first column of the first row of `sql` as text (nullopt on error; "" for no row).
    std::optional<std::string> queryText(const char* sql, std::string& error, int* code = nullptr) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        std::optional<std::string> out;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            } else if (rc == SQLITE_DONE) {
                out = "";
            }
        }
        if (!out) {
            error = dbError();
            if (code != nullptr) *code = sqlite3_extended_errcode(db);
        }
        sqlite3_finalize(stmt);
        return out;
    }

    static bool isCorruptCode(int code) {
        int primary = code & 0xff;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
    }

    // Opens `path`, checks it and reads every value. On failure the connection is closed and
    // nothing in the file has been changed by us.
    std::optional<OpenFailure> openFile() {
        std::error_code ec;
        auto status = std::filesystem::symlink_status(path, ec);
        if (std::filesystem::exists(status)) {
            if (!std::filesystem::is_regular_file(status)) return OpenFailure{true, "not a regular file"};
            // Check the header ourselves, before SQLite may touch a -wal beside a file that is not ours.
            std::ifstream in(path, std::ios::binary);
            if (!in) return OpenFailure{false, "cannot read the file: " + errnoText(errno)};
            char header[16] = {};
            in.read(header, sizeof header);
            std::streamsize got = in.gcount();
            if (got != 0 && (got < 16 || std::memcmp(header, "SQLite format 3", 16) != 0)) {
                return OpenFailure{true, "not an SQLite database"};
            }
        }

        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            OpenFailure f{isCorruptCode(rc), dbError()};
            closeDb();
            return f;
        }
        sqlite3_extended_result_codes(db, 1);
        // Leave a WAL where it is if the file turns out not to be ours (checkpointing would rewrite it).
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, 2000);

        auto fail = [&](bool corrupt, std::string reason) {
            closeDb();
            return std::optional<OpenFailure>(OpenFailure{corrupt, std::move(reason)});
        };

        std::string error;
        int code = 0;
        auto objects = queryText("SELECT count(*) FROM sqlite_master", error, &code);
        if (!objects) return fail(isCorruptCode(code), error);
        auto version = queryText("PRAGMA user_version", error, &code);
        if (!version) return fail(isCorruptCode(code), error);

        if (*objects == "0" && *version == "0") {
            // A new (or empty) database: give it our schema.
            if (!setPragmas(error)) return fail(false, error);
            if (!exec("BEGIN IMMEDIATE;"
                      "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                      "PRAGMA user_version = 1;"
                      "COMMIT;",
                      error)) {
                int c = sqlite3_extended_errcode(db);
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return fail(isCorruptCode(c), error);
            }
            syncFolder(path.parent_path());
        } else {
            if (*version != std::to_string(kSchemaVersion)) {
                return fail(true,
                            "another schema (user_version " + *version + ", expected " + std::to_string(kSchemaVersion) + ")");
            }
            if (auto shape = checkShape(); !shape.empty()) return fail(true, shape);
            auto check = queryText("PRAGMA quick_check", error, &code);
            if (!check) return fail(isCorruptCode(code), error);
            if (*check != "ok") return fail(true, "quick_check: " + *check);
            if (auto rows = readRows(); !rows.empty()) return fail(true, rows);
            if (!setPragmas(error)) return fail(false, error);
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) != SQLITE_OK) {
            return fail(false, dbError());
        }
        return std::nullopt;
    }

    bool setPragmas(std::string& error) {
        auto mode = queryText("PRAGMA journal_mode = WAL", error);
        if (!mode) return false;
        if (*mode != "wal") log->info("settings: " + quoted(path) + " cannot use a write-ahead log; using journal mode " + *mode);
        return exec("PRAGMA synchronous = FULL", error);
    }

    // "" when the settings table has our shape; otherwise what is wrong.
    std::string checkShape() {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, upper(type), pk, \"notnull\" FROM pragma_table_info('settings')", -1, &stmt,
                               nullptr) != SQLITE_OK) {
            return dbError();
        }
        std::string shape;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            shape += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            shape += ' ';
            shape += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            shape += sqlite3_column_int(stmt, 2) == 1 ? " pk" : "";
            shape += sqlite3_column_int(stmt, 3) == 1 ? " notnull" : "";
            shape += ';';
        }
        sqlite3_finalize(stmt);
        if (shape == "key TEXT pk notnull;value INTEGER notnull;") return "";
        return shape.empty() ? "another schema (no settings table)" : "another schema (settings table: " + shape + ")";
    }

    // Reads every row into `values`; "" on success, else why the rows are not ours.
    std::string readRows() {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &stmt, nullptr) != SQLITE_OK) return dbError();
        std::string problem;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) {
                problem = "a value that is not an integer";
                break;
            }
            sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
            if (v < INT_MIN || v > INT_MAX) {
                problem = "a value outside the int range";
                break;
            }
            const auto* key = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
            std::string k(key != nullptr ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            values[std::move(k)] = static_cast<int>(v);
        }
        if (problem.empty() && rc != SQLITE_DONE) problem = dbError();
        sqlite3_finalize(stmt);
        if (!problem.empty()) values.clear();
        return problem;
    }

    // Moves the file (and its -wal and -shm) to settings.db.corrupt-<n>, the first n not yet
    // taken. Returns the new path, or nullopt with `error` set.
    std::optional<std::filesystem::path> moveAside(std::string& error) {
        for (int n = 1; n < 100000; ++n) {
            std::filesystem::path target = path;
            target += ".corrupt-" + std::to_string(n);
            std::error_code ec;
            bool taken = false;
            for (const char* suffix : {"-wal", "-shm"}) {
                std::filesystem::path side = target;
                side += suffix;
                if (std::filesystem::exists(std::filesystem::symlink_status(side, ec))) taken = true;
            }
            if (taken) continue;
            int err = renameNoReplace(path, target);
            if (err == EEXIST) continue;
            if (err != 0) {
                error = errnoText(err);
                return std::nullopt;
            }
            for (const char* suffix : {"-wal", "-shm"}) {
                std::filesystem::path from = path, to = target;
                from += suffix;
                to += suffix;
                if (std::filesystem::exists(std::filesystem::symlink_status(from, ec))) {
                    if (renameNoReplace(from, to) != 0) {
                        // Never leave an old log beside the new database, where SQLite would read it.
                        std::filesystem::path spare = to;
                        spare += ".stray";
                        (void)renameNoReplace(from, spare);
                    }
                }
            }
            syncFolder(path.parent_path());
            return target;
        }
        error = "no free name";
        return std::nullopt;
    }

    void openOnDisk(const std::filesystem::path& dataDir) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        if (ec || !std::filesystem::is_directory(dataDir, ec)) {
            fallBackToMemory("cannot create the data folder " + quoted(dataDir) + " (" + (ec ? ec.message() : "not a folder") +
                             ")");
            return;
        }
        path = dataDir / kFileName;
        if (::access(dataDir.c_str(), W_OK) != 0) {
            fallBackToMemory("cannot write to the data folder " + quoted(dataDir) + " (" + errnoText(errno) + ")");
            return;
        }
        auto failure = openFile();
        if (failure && failure->corrupt) {
            std::string error;
            auto moved = moveAside(error);
            if (!moved) {
                fallBackToMemory(quoted(path) + " cannot be read (" + failure->reason + ") and cannot be moved aside (" + error +
                                 ")");
                return;
            }
            log->error("settings: " + quoted(path) + " cannot be read (" + failure->reason + "); moved it aside to " +
                       quoted(*moved) + " and starting with empty settings");
            values.clear();
            failure = openFile();
        }
        if (failure) fallBackToMemory("cannot open " + quoted(path) + " (" + failure->reason + ")");
    }

    void set(std::string_view key, int value) {
        values.insert_or_assign(std::string(key), value);
        if (db == nullptr) return;
        sqlite3_reset(upsert);
        int rc = sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert, 2, value);
        if (rc == SQLITE_OK) rc = sqlite3_step(upsert);
        if (rc != SQLITE_DONE) {
            std::string why = dbError();
            sqlite3_reset(upsert);
            fallBackToMemory("cannot write to " + quoted(path) + " (" + why + ")");
            return;
        }
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
    }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SettingsStore::~SettingsStore() = default;

std::shared_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& dataDir, Log& log) {
    auto impl = std::make_unique<Impl>();
    impl->log = &log;
    try {
        impl->openOnDisk(dataDir);
    } catch (const std::exception& e) {  // bad_alloc and filesystem errors: never into the game
        impl->fallBackToMemory(std::string("cannot open the settings (") + e.what() + ")");
    }
    return std::shared_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::shared_ptr<SettingsStore> SettingsStore::inMemory(Log& log) {
    auto impl = std::make_unique<Impl>();
    impl->log = &log;
    impl->saidMemory = true;  // asked for: nothing to report
    return std::shared_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

int SettingsStore::getInt(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->values.find(key);
    return it == impl_->values.end() ? 0 : it->second;
}

void SettingsStore::setInt(std::string_view key, int value) {
    std::lock_guard lock(impl_->mutex);
    try {
        impl_->set(key, value);
    } catch (const std::exception& e) {
        impl_->log->error(std::string("settings: cannot set '") + std::string(key) + "' (" + e.what() + ")");
    }
}

bool SettingsStore::hasKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    return impl_->values.find(key) != impl_->values.end();
}

bool SettingsStore::persistent() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->db != nullptr;
}

std::filesystem::path SettingsStore::file() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->db != nullptr ? impl_->path : std::filesystem::path();
}

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "ironshift";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr) home = pw->pw_dir;
    }
    if (home == nullptr || home[0] == '\0') return std::filesystem::path("ironshift-data");
    return std::filesystem::path(home) / ".local" / "share" / "ironshift";
}

}  // namespace iron
