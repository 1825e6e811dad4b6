// A set is durable when it returns: a writer killed with SIGKILL in the middle of a stream of
// writes loses none that had returned, round after round on the same file, and the file stays
// sound. The writer is a fork of this test process (no exec); it reports each returned set through
// a pipe, and the parent kills it after a number of reports.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"
#include "storage/StorageFixture.h"

namespace storagetest {
namespace {

using iron::Log;
using iron::SettingsStore;

constexpr int kRounds = 200;
constexpr int kKeys = 37;           // writes cycle over this many keys, so keys are overwritten too
constexpr int kMaxWrites = 200000;  // the writer stops by itself if never killed

std::string keyOf(int i) { return "key-" + std::to_string(i % kKeys); }
// Distinct in every round and step; negative at first, then positive.
int valueOf(int round, int i) { return round * 1'000'000 + i * 2 - 1000; }
// The first round writes for a while; later ones are killed early, at varied points of a write.
int killAfter(int round) { return round == 0 ? 300 : 1 + (round * 37) % 61; }

[[noreturn]] void runWriter(const std::filesystem::path& dir, int round, int ackFd) {
    Log log;
    auto store = SettingsStore::open(dir, log);
    if (!store->persistent()) ::_exit(3);
    for (int i = 0; i < kMaxWrites; ++i) {
        store->setInt(keyOf(i), valueOf(round, i));
        store->setInt("last", valueOf(round, i));  // a second write per step, so the kill can land between two sets
        if (::write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
    }
    ::_exit(0);
}

// Reads one acknowledgement; false at end of stream or after `timeoutMs` without one.
bool readAck(int fd, int& out, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char* at = reinterpret_cast<char*>(&out);
    std::size_t got = 0;
    while (got < sizeof out) {
        ssize_t n = ::read(fd, at + got, sizeof out - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

std::string integrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "cannot open";
    sqlite3_stmt* stmt = nullptr;
    std::string result = "cannot run";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// Forks a writer, kills it after `killAfter(round)` acknowledgements and returns every step it
// acknowledged, in order.
std::vector<int> writeAndKill(const std::filesystem::path& dir, int round) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(fds[0]);
        runWriter(dir, round, fds[1]);
    }
    ::close(fds[1]);
    std::vector<int> acked;
    int ack = 0;
    while (static_cast<int>(acked.size()) < killAfter(round) && readAck(fds[0], ack, 30000)) acked.push_back(ack);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Acknowledgements written before the kill are still in the pipe: those sets returned too.
    while (readAck(fds[0], ack, 1000)) acked.push_back(ack);
    ::close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer ended by itself with status " << WEXITSTATUS(status);
    return acked;
}

TEST(SettingsStoreCrash, KilledWritersLoseNoAcknowledgedWriteAndTheFileStaysSound) {
    TempDir dir;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<int> acked = writeAndKill(dir.path(), round);
        ASSERT_GE(static_cast<int>(acked.size()), killAfter(round));

        std::map<std::string, int> lastAcked;  // key -> highest acknowledged step that wrote it
        for (std::size_t n = 0; n < acked.size(); ++n) {
            ASSERT_EQ(acked[n], static_cast<int>(n));  // in order, none missing
            lastAcked[keyOf(acked[n])] = acked[n];
        }
        const int lastStep = acked.back();

        ASSERT_EQ(integrityCheck(dir / "settings.db"), "ok");
        Log log;
        auto store = SettingsStore::open(dir.path(), log);
        ASSERT_TRUE(store->persistent());
        ASSERT_TRUE(log.lines().empty() && log.errors().empty()) << (log.errors().empty() ? "" : log.errors().front());
        // "last" holds the last acknowledged step, or the one after it (set, then killed before its ack).
        int last = store->getInt("last");
        EXPECT_TRUE(last == valueOf(round, lastStep) || last == valueOf(round, lastStep + 1)) << last;
        for (const auto& [key, step] : lastAcked) {
            // Each key holds the value of its last acknowledged write, or of one later unacknowledged write.
            int value = store->getInt(key);
            bool acknowledged = value == valueOf(round, step);
            bool later = value == valueOf(round, step + kKeys) && step + kKeys <= lastStep + 1;
            ASSERT_TRUE(acknowledged || later) << key << " = " << value << ", last acknowledged " << valueOf(round, step);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.db.corrupt-1"));
}

}  // namespace
}  // namespace storagetest
