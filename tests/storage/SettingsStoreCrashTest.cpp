// A set is durable when it returns: a writer killed with SIGKILL in the middle of a stream of
// writes loses none that had returned. The writer is a fork of this test process (no exec); it
// reports each returned set through a pipe, and the parent kills it after a number of reports.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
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

constexpr int kKeys = 37;           // writes cycle over this many keys, so keys are overwritten too
constexpr int kKillAfter = 300;     // acknowledged writes before the kill
constexpr int kMaxWrites = 200000;  // the writer stops by itself if never killed

std::string keyOf(int i) { return "key-" + std::to_string(i % kKeys); }
int valueOf(int i) { return i * 2 - 1000; }  // negative at first, then positive

[[noreturn]] void runWriter(const std::filesystem::path& dir, int ackFd) {
    Log log;
    auto store = SettingsStore::open(dir, log);
    if (!store->persistent()) ::_exit(3);
    for (int i = 0; i < kMaxWrites; ++i) {
        store->setInt(keyOf(i), valueOf(i));
        store->setInt("last", i);  // a second write per step, so the kill can land between two sets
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

TEST(SettingsStoreCrash, KilledWriterLosesNoAcknowledgedWrite) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        runWriter(dir.path(), fds[1]);
    }
    ::close(fds[1]);

    std::vector<int> acked;
    int ack = 0;
    while (static_cast<int>(acked.size()) < kKillAfter && readAck(fds[0], ack, 30000)) acked.push_back(ack);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Acknowledgements written before the kill are still in the pipe: those sets returned too.
    while (readAck(fds[0], ack, 1000)) acked.push_back(ack);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << WEXITSTATUS(status);
    ASSERT_GE(static_cast<int>(acked.size()), kKillAfter);

    std::map<std::string, int> lastAcked;  // key -> highest acknowledged step that wrote it
    for (std::size_t n = 0; n < acked.size(); ++n) {
        ASSERT_EQ(acked[n], static_cast<int>(n));  // in order, none missing
        lastAcked[keyOf(acked[n])] = acked[n];
    }
    const int lastStep = acked.back();

    Log log;
    auto store = SettingsStore::open(dir.path(), log);
    ASSERT_TRUE(store->persistent());
    EXPECT_TRUE(log.lines().empty() && log.errors().empty());
    // "last" holds the last acknowledged step, or the one after it (set, then killed before its ack).
    int last = store->getInt("last");
    EXPECT_GE(last, lastStep);
    EXPECT_LE(last, lastStep + 1);
    for (const auto& [key, step] : lastAcked) {
        // Each key holds the value of its last acknowledged write, or of one later unacknowledged write.
        int value = store->getInt(key);
        bool acknowledged = value == valueOf(step);
        bool later = value == valueOf(step + kKeys) && step + kKeys <= lastStep + 1;
        EXPECT_TRUE(acknowledged || later) << key << " = " << value << ", last acknowledged " << valueOf(step);
    }
}

}  // namespace
}  // namespace storagetest
