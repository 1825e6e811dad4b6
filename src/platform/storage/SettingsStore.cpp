#include "platform/storage/SettingsStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "platform/core/Checked.h"
#include "platform/core/GccStringQuirk.h"
#include "platform/core/Log.h"
#include "platform/core/MessageText.h"
#include "platform/core/TextLimit.h"
#include "platform/storage/SettingsFiles.h"

// How the store keeps its promises:
// - One table, settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL), WITHOUT ROWID, and
//   PRAGMA user_version = kSchemaVersion. Anything else in the file is "another schema".
// - journal_mode=WAL with synchronous=FULL: every set is one autocommit statement whose commit
//   fsyncs the WAL, so a set that returned survives a kill (and a power cut). Cost: one fsync per
//   set, a few hundred microseconds to milliseconds; the game writes settings a few times a level.
// - Every value is also kept in a map, read at open: get never touches the disk, and the map is
//   what carries on when the disk cannot be written. Keys whose latest value is not on disk yet
//   are "dirty"; every set writes all of them, trying twice (the second time on a new
//   connection), so a busy file or a full disk costs nothing once it clears.
// - A file is checked before SQLite may write to it (header, then schema, quick_check and every
//   row), with checkpoint-on-close off, so a bad file and its -wal/-shm are moved aside as found.

namespace iron {

namespace {

namespace files = settingsfiles;

constexpr int kSchemaVersion = 1;
constexpr const char* kFileName = "settings.db";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

IRON_GCC_STRING_QUIRK_BEGIN
std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }
IRON_GCC_STRING_QUIRK_END

// Why a file on disk could not be used.
struct OpenFailure {
    bool corrupt = false;  // the file is not a settings database: move it aside
    std::string reason;
};

// SQLITE_INTERRUPT comes only from the instruction budget: a file that takes that long to read
// is not one the game wrote.
bool isCorruptCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT || primary == SQLITE_INTERRUPT;
}

// SQLite asks every kProgressEvery instructions whether to go on.
constexpr int kProgressEvery = 1000;

// What a failed write means for the player, in their words.
std::string playerReason(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another copy of the game is using the save file";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH:
            return "the save folder cannot be written";
        default:
            return "the save file cannot be written";
    }
}

// One SQLite connection and the checks a settings file must pass.
struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::uint64_t ticks = 0;      // progress calls since the operation began
    std::uint64_t tickLimit = 0;  // 0: no bound

    ~Connection() { close(); }

    // Bounds what the statements from now until the next arm() may run: a statement past the
    // bound is interrupted (SQLITE_INTERRUPT).
    void arm(std::uint64_t instructionBudget) {
        ticks = 0;
        tickLimit = instructionBudget / kProgressEvery + 1;
        if (db != nullptr) sqlite3_progress_handler(db, kProgressEvery, &Connection::onProgress, this);
    }
    static int onProgress(void* self) {
        auto* c = static_cast<Connection*>(self);
        return ++c->ticks > c->tickLimit ? 1 : 0;
    }

    void close() {
        if (upsert != nullptr) sqlite3_finalize(upsert);
        upsert = nullptr;
        if (db != nullptr) sqlite3_close_v2(db);
        db = nullptr;
    }

    // SQLite's message, or the plain words for a full disk (which SQLite may call an I/O error).
    std::string error() const {
        if (db == nullptr) return "out of memory";
        return diskFull() ? "the disk is full" : sqlite3_errmsg(db);
    }
    int code() const {
        if (db == nullptr) return SQLITE_NOMEM;
        return diskFull() ? SQLITE_FULL : sqlite3_extended_errcode(db);
    }
    bool diskFull() const {
        return (sqlite3_extended_errcode(db) & 0xff) == SQLITE_FULL || sqlite3_system_errno(db) == ENOSPC;
    }

    Checked<void> exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return {};
        Checked<void> failed = fail(message != nullptr && !diskFull() ? message : error());
        sqlite3_free(message);
        return failed;
    }

    // The first column of the first row of `sql` as text ("" for no row).
    Checked<std::string> queryText(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        std::optional<std::string> text;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                const unsigned char* column = sqlite3_column_text(stmt, 0);
                text = column != nullptr ? reinterpret_cast<const char*>(column) : "";
            } else if (rc == SQLITE_DONE) {
                text = "";
            }
        }
        Checked<std::string> out = text ? Checked<std::string>(std::move(*text)) : Checked<std::string>::failure(error());
        sqlite3_finalize(stmt);
        return out;
    }

    // What the file holds beside the settings table ("" for nothing), and constraints on the
    // table that the game's schema does not have.
    std::string otherObjects() {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master", -1, &stmt, nullptr) != SQLITE_OK) return error();
        std::string extra;
        int found = 0;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto text = [&](int column) {
                const unsigned char* t = sqlite3_column_text(stmt, column);
                return std::string(t != nullptr ? reinterpret_cast<const char*>(t) : "");
            };
            const std::string type = text(0), name = text(1);
            std::string sql = text(2);
            std::transform(sql.begin(), sql.end(), sql.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
            std::string what;
            if (type != "table" || name != "settings") what = "a " + type + " " + quoteForMessage(name);
            else if (sql.find("CHECK") != std::string::npos) what = "a check on the settings table";
            if (what.empty()) continue;
            if (++found <= 3) extra += (extra.empty() ? "" : ", ") + what;
        }
        if (found > 3) extra += " and " + std::to_string(found - 3) + " more";
        if (rc != SQLITE_DONE && extra.empty()) extra = error();
        sqlite3_finalize(stmt);
        return extra;
    }

    // "" when the settings table has our shape; otherwise what is wrong. Hidden and generated
    // columns count too.
    std::string checkShape() {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, upper(type), pk, \"notnull\" FROM pragma_table_xinfo('settings')", -1, &stmt,
                               nullptr) != SQLITE_OK) {
            return error();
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

    // Reads every usable row into `rows` and says why each other row was not ("" when the table
    // could be read to the end; else why not, and `rows` is incomplete).
    std::string readRows(std::map<std::string, int, std::less<>>& rows, std::vector<std::string>& badRows) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &stmt, nullptr) != SQLITE_OK) return error();
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* key = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
            std::string k(key != nullptr ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            if (k.size() > kMaxStoredText) {
                badRows.push_back("'" + k + "' (a key longer than " + std::to_string(kMaxStoredText) + " bytes)");
                continue;
            }
            if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) {
                const unsigned char* text = sqlite3_column_text(stmt, 1);
                badRows.push_back("'" + k + "' holds a value that is not an integer (" +
                                  std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "") + ")");
                continue;
            }
            sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
            if (v < INT_MIN || v > INT_MAX) {
                badRows.push_back("'" + k + "' holds a value outside the int range (" + std::to_string(v) + ")");
                continue;
            }
            rows[std::move(k)] = static_cast<int>(v);
        }
        std::string problem = rc == SQLITE_DONE ? "" : error();
        sqlite3_finalize(stmt);
        return problem;
    }
};

}  // namespace

struct SettingsStore::Impl {
    Log* log = nullptr;
    SettingsStoreOptions options;
    bool memoryOnly = false;  // inMemory(): nothing is ever written
    std::filesystem::path dataDir;
    std::filesystem::path path;  // the database file; empty for a memory store
    Connection conn;
    std::map<std::string, int, std::less<>> values;
    std::set<std::string, std::less<>> dirty;  // keys whose latest value is not on disk
    bool loggedUnsaved = false;                // the log has said that values are kept in memory
    bool toldPlayer = false;                   // ... and so has the screen
    std::string lastFailure;                   // why the last write failed, for the log
    bool saidClosingUnsaved = false;           // close has said what it could not save
    int lastCode = SQLITE_OK;                  // ... and its SQLite code, for the player
    std::uint64_t writes = 0;                  // commits and closes: each may change the file
    mutable std::mutex mutex;

    // Merges rows read from the file: a key set in this run and not yet on disk keeps our value.
    void merge(const std::map<std::string, int, std::less<>>& rows) {
        for (const auto& [key, value] : rows) {
            if (!dirty.contains(key)) values[key] = value;
        }
    }

    void markAllDirty() {
        for (const auto& [key, value] : values) dirty.insert(key);
    }

    // Opens `path` for writing, checks it and reads (merges) every usable row. On failure the
    // connection is closed and nothing in the file has been changed by us.
    std::optional<OpenFailure> openFile(std::vector<std::string>& badRows) {
        std::error_code ec;
        auto status = std::filesystem::symlink_status(path, ec);
        if (std::filesystem::exists(status)) {
            if (!std::filesystem::is_regular_file(status)) return OpenFailure{true, "not a regular file"};
            if (auto header = checkHeader()) return header;
        }

        const char* vfs = options.vfs.empty() ? nullptr : options.vfs.c_str();
        int rc = sqlite3_open_v2(path.c_str(), &conn.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs);
        if (rc != SQLITE_OK) {
            OpenFailure f{isCorruptCode(rc), conn.error()};
            lastCode = conn.db != nullptr ? conn.code() : rc;
            conn.close();
            return f;
        }
        sqlite3_extended_result_codes(conn.db, 1);
        // Leave a WAL where it is if the file turns out not to be ours (checkpointing would rewrite it).
        sqlite3_db_config(conn.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(conn.db, options.busyTimeoutMs);
        conn.arm(options.instructionBudget);

        auto fail = [&](bool corrupt, std::string reason) {
            lastCode = conn.code();
            conn.close();
            return std::optional<OpenFailure>(OpenFailure{corrupt, std::move(reason)});
        };

        Checked<std::string> objects = conn.queryText("SELECT count(*) FROM sqlite_master");
        if (!objects) return fail(isCorruptCode(conn.code()), objects.error());
        Checked<std::string> version = conn.queryText("PRAGMA user_version");
        if (!version) return fail(isCorruptCode(conn.code()), version.error());

        if (*objects == "0" && *version == "0") {
            // A new (or empty) database: give it our schema, unless another opener did so since
            // it was looked at (asked again inside the write lock).
            if (Checked<void> set = setPragmas(); !set) return fail(false, set.error());
            if (Checked<void> begun = conn.exec("BEGIN IMMEDIATE"); !begun) {
                return fail(isCorruptCode(conn.code()), begun.error());
            }
            objects = conn.queryText("SELECT count(*) FROM sqlite_master");
            const bool create = objects && *objects == "0";
            Checked<void> done = objects ? Checked<void>() : Checked<void>::failure(objects.error());
            if (create) {
                done = conn.exec(
                    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                    "PRAGMA user_version = 1;");
            }
            if (done) done = conn.exec("COMMIT");
            if (!done) {
                int c = conn.code();
                sqlite3_exec(conn.db, "ROLLBACK", nullptr, nullptr, nullptr);
                lastCode = c;
                conn.close();
                return OpenFailure{isCorruptCode(c), done.error()};
            }
            if (create) {
                files::syncFolder(path.parent_path());
            } else if (auto problem = checkContents(conn, badRows)) {
                return fail(problem->corrupt, problem->reason);
            } else if (!badRows.empty()) {
                return std::nullopt;
            }
        } else {
            if (auto problem = checkContents(conn, badRows)) return fail(problem->corrupt, problem->reason);
            // Rows to drop: the caller sets this file aside as it is, so change nothing in it.
            if (!badRows.empty()) return std::nullopt;
            if (Checked<void> set = setPragmas(); !set) return fail(false, set.error());
        }
        sqlite3_db_config(conn.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (sqlite3_prepare_v3(conn.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &conn.upsert, nullptr) != SQLITE_OK) {
            return fail(false, conn.error());
        }
        return std::nullopt;
    }

    // Checks the header ourselves, before SQLite may touch a -wal beside a file that is not ours.
    std::optional<OpenFailure> checkHeader() const {
        std::ifstream in(path, std::ios::binary);
        if (!in) return OpenFailure{false, "cannot read the file: " + files::errnoText(errno)};
        char header[16] = {};
        in.read(header, sizeof header);
        std::streamsize got = in.gcount();
        if (got != 0 && (got < 16 || std::memcmp(header, "SQLite format 3", 16) != 0)) {
            return OpenFailure{true, "not an SQLite database"};
        }
        return std::nullopt;
    }

    // The schema, integrity and rows of an existing file; merges the usable rows.
    std::optional<OpenFailure> checkContents(Connection& c, std::vector<std::string>& badRows) {
        Checked<std::string> version = c.queryText("PRAGMA user_version");
        if (!version) return OpenFailure{isCorruptCode(c.code()), version.error()};
        if (*version != std::to_string(kSchemaVersion)) {
            return OpenFailure{true,
                               "another schema (user_version " + *version + ", expected " + std::to_string(kSchemaVersion) + ")"};
        }
        if (auto shape = c.checkShape(); !shape.empty()) return OpenFailure{true, shape};
        // Triggers, views, indexes, other tables: a trigger runs on the game's own writes (one
        // that deletes every row wipes the progress at the first save).
        if (auto extra = c.otherObjects(); !extra.empty()) return OpenFailure{true, "another schema (" + extra + ")"};
        Checked<std::string> check = c.queryText("PRAGMA quick_check");
        if (!check) return OpenFailure{isCorruptCode(c.code()), check.error()};
        if (*check != "ok") return OpenFailure{true, "quick_check: " + *check};
        std::map<std::string, int, std::less<>> rows;
        std::vector<std::string> bad;
        if (auto problem = c.readRows(rows, bad); !problem.empty()) return OpenFailure{true, problem};
        merge(rows);
        badRows.insert(badRows.end(), bad.begin(), bad.end());
        return std::nullopt;
    }

    Checked<void> setPragmas() {
        Checked<std::string> mode = conn.queryText("PRAGMA journal_mode = WAL");
        if (!mode) return fail(mode.error());
        if (*mode != "wal") log->info("settings: " + quoted(path) + " cannot use a write-ahead log; using journal mode " + *mode);
        return conn.exec("PRAGMA synchronous = FULL");
    }

    // Reads the saved values without writing anything, for a folder that cannot be written.
    // True when values were read.
    bool readWithoutWriting() {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec) || checkHeader()) return false;
        // In a folder that cannot be written SQLite cannot make the WAL's -shm. Then a private
        // copy of the file and its -wal, in a folder that can be written, is read instead (what a
        // run killed mid-write left in the -wal is progress too); "immutable", the last resort,
        // reads the main file alone.
        if (readFrom(path, "mode=ro")) return true;
        if (std::optional<files::PrivateCopy> copy = files::PrivateCopy::of(path)) {
            if (readFrom(copy->file(), "")) return true;
        }
        return readFrom(path, "immutable=1");
    }

    // Reads the values of `file` opened read-only with URI `query` (a plain open for "").
    bool readFrom(const std::filesystem::path& file, const char* query) {
        Connection ro;
        const char* vfs = options.vfs.empty() ? nullptr : options.vfs.c_str();
        const std::string name = *query != '\0' ? files::fileUri(file, query) : file.string();
        const int flags = (*query != '\0' ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(name.c_str(), &ro.db, flags, vfs) != SQLITE_OK) return false;
        ro.arm(options.instructionBudget);
        std::vector<std::string> badRows;
        if (checkContents(ro, badRows)) return false;
        for (const std::string& bad : badRows) log->error("settings: " + quoted(path) + ": dropped the row " + bad);
        return true;
    }

    // Opens the file for writing (moving a bad one aside first); fails with why it cannot be written.
    Checked<void> connect() {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        if (ec || !std::filesystem::is_directory(dataDir, ec)) {
            lastCode = SQLITE_CANTOPEN;
            return fail("cannot create the data folder " + quoted(dataDir) + " (" + (ec ? ec.message() : "not a folder") + ")");
        }
        path = dataDir / kFileName;
        if (::access(dataDir.c_str(), W_OK) != 0) {
            lastCode = SQLITE_READONLY;
            return fail("cannot write to the data folder " + quoted(dataDir) + " (" + files::errnoText(errno) + ")");
        }
        std::vector<std::string> badRows;
        auto failure = openFile(badRows);
        if (failure && failure->corrupt) {
            Checked<std::filesystem::path> moved = files::moveAside(path);
            if (!moved) {
                return fail(quoted(path) + " cannot be read (" + failure->reason + ") and cannot be moved aside (" +
                            moved.error() + ")");
            }
            log->error("settings: " + quoted(path) + " cannot be read (" + failure->reason + "); moved it aside to " +
                       quoted(*moved) + " and starting with " + (values.empty() ? "empty settings" : "the settings of this run"));
            // Whatever this run holds goes into the new file.
            markAllDirty();
            failure = openFile(badRows);
        }
        if (failure) return fail("cannot open " + quoted(path) + " (" + failure->reason + ")");
        if (!badRows.empty()) {
            // A sound file with rows that are not ours: keep the good rows in a new file and set the
            // original aside as it was, for whoever wants to look at it.
            for (const std::string& bad : badRows) log->error("settings: " + quoted(path) + ": dropped the row " + bad);
            conn.close();
            Checked<std::filesystem::path> moved = files::moveAside(path);
            if (!moved) {
                return fail(quoted(path) + " holds rows that cannot be read and cannot be moved aside (" + moved.error() + ")");
            }
            log->error("settings: kept the other " + std::to_string(values.size()) + " values of " + quoted(path) +
                       "; the original is moved aside to " + quoted(*moved));
            markAllDirty();
            badRows.clear();
            if (auto again = openFile(badRows)) return fail("cannot open " + quoted(path) + " (" + again->reason + ")");
        }
        return {};
    }

    // Writes every dirty key, in one transaction when there are several.
    bool writeDirty() {
        conn.arm(options.instructionBudget);
        const bool several = dirty.size() > 1;
        if (Checked<void> begun = several ? conn.exec("BEGIN IMMEDIATE") : Checked<void>(); !begun) {
            lastFailure = begun.error();
            lastCode = conn.code();
            return false;
        }
        for (const std::string& key : dirty) {
            sqlite3_reset(conn.upsert);
            int rc = sqlite3_bind_text(conn.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(conn.upsert, 2, values[key]);
            if (rc == SQLITE_OK) rc = sqlite3_step(conn.upsert);
            sqlite3_reset(conn.upsert);
            if (rc != SQLITE_DONE) {
                lastFailure = conn.error();
                lastCode = conn.code();
                if (several) sqlite3_exec(conn.db, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        }
        if (Checked<void> committed = several ? conn.exec("COMMIT") : Checked<void>(); !committed) {
            lastFailure = committed.error();
            lastCode = conn.code();
            sqlite3_exec(conn.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        sqlite3_clear_bindings(conn.upsert);
        dirty.clear();
        ++writes;
        return true;
    }

    // Puts every dirty key on disk: tries twice, the second time on a new connection. False (said
    // once on the log and once to the player) when the disk still refuses.
    bool save() {
        if (dirty.empty()) return true;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (conn.db == nullptr) {
                if (Checked<void> connected = connect(); !connected) {
                    lastFailure = connected.error();
                    continue;
                }
                if (dirty.empty()) break;
            }
            if (writeDirty()) break;
            lastFailure = "cannot write to " + quoted(path) + " (" + lastFailure + ")";
            conn.close();
        }
        if (dirty.empty()) {
            if (loggedUnsaved) log->info("settings: saved again to " + quoted(path));
            loggedUnsaved = toldPlayer = false;
            return true;
        }
        conn.close();
        if (!loggedUnsaved) {
            log->error("settings: " + lastFailure + "; " + std::to_string(dirty.size()) +
                       " changed value(s) are kept in memory and saved with the next change");
            loggedUnsaved = true;
        }
        if (!toldPlayer && options.tellPlayer) {
            options.tellPlayer("Progress could not be saved: " + playerReason(lastCode) + ". Retrying with the next change.");
        }
        toldPlayer = true;
        return false;
    }

    void openOnDisk() {
        const Checked<void> connected = connect();
        if (connected) {
            save();  // the good rows of a file that had bad ones go into its replacement now
            return;
        }
        // The file cannot be written now; read what it holds so the player keeps their progress,
        // and try writing again with the next change.
        conn.close();
        const bool read = readWithoutWriting();
        log->error("settings: " + connected.error() + "; " +
                   (read ? "read " + std::to_string(values.size()) + " saved value(s) from " + quoted(path)
                         : std::string("no saved settings could be read")) +
                   "; changes are kept in memory and saved when the file can be written");
        loggedUnsaved = true;
    }

    void close() {
        if (memoryOnly) return;
        // Said once, though a clean shutdown and then the destructor both close.
        if (!dirty.empty() && !save() && !saidClosingUnsaved) {
            log->error("settings: closing with " + std::to_string(dirty.size()) + " value(s) that could not be saved (" +
                       lastFailure + ")");
            saidClosingUnsaved = true;
        }
        // Closing checkpoints the write-ahead log into the file.
        if (conn.db != nullptr) ++writes;
        conn.close();
    }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SettingsStore::~SettingsStore() {
    try {
        close();
    } catch (...) {  // a destructor must not throw; close logs its own problems
    }
}

std::shared_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& dataDir, Log& log, SettingsStoreOptions options) {
    auto impl = std::make_unique<Impl>();
    impl->log = &log;
    impl->options = std::move(options);
    impl->dataDir = dataDir;
    try {
        impl->openOnDisk();
    } catch (const std::exception& e) {  // bad_alloc and filesystem errors: never into the game
        impl->conn.close();
        impl->log->error(std::string("settings: cannot open the settings (") + e.what() + ")");
        impl->loggedUnsaved = true;
    }
    return std::shared_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::shared_ptr<SettingsStore> SettingsStore::inMemory(Log& log) {
    auto impl = std::make_unique<Impl>();
    impl->log = &log;
    impl->memoryOnly = true;
    return std::shared_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

int SettingsStore::getInt(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->values.find(key);
    return it == impl_->values.end() ? 0 : it->second;
}

void SettingsStore::setInt(std::string_view key, int value) {
    std::lock_guard lock(impl_->mutex);
    // A key no recording could carry is no key to keep.
    if (key.size() > kMaxStoredText) {
        impl_->log->error("settings: cannot set " + quoteForMessage(key) + ": a key may be at most " +
                          std::to_string(kMaxStoredText) + " bytes");
        return;
    }
    try {
        impl_->values.insert_or_assign(std::string(key), value);
        if (impl_->memoryOnly) return;
        impl_->dirty.insert(std::string(key));
        impl_->saidClosingUnsaved = false;
        impl_->save();
    } catch (const std::exception& e) {
        impl_->log->error(std::string("settings: cannot set '") + std::string(key) + "' (" + e.what() + ")");
    }
}

bool SettingsStore::hasKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    return impl_->values.find(key) != impl_->values.end();
}

std::vector<std::pair<std::string, int>> SettingsStore::all() {
    std::lock_guard lock(impl_->mutex);
    return {impl_->values.begin(), impl_->values.end()};
}

void SettingsStore::close() {
    std::lock_guard lock(impl_->mutex);
    impl_->close();
}

std::size_t SettingsStore::unsaved() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->dirty.size();
}

bool SettingsStore::persistent() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->conn.db != nullptr && impl_->dirty.empty();
}

std::uint64_t SettingsStore::writes() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->writes;
}

std::filesystem::path SettingsStore::file() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->conn.db != nullptr ? impl_->path : std::filesystem::path();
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
