// Where a recording goes: --record never replaces a file unasked, never writes through a symbolic
// link, never over the data folder's own files; a recording the disk stops taking is said once,
// fails a run that asked for it by name, and is removed when it was only a kept run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/FileText.h"
#include "app/ProgramProcess.h"
#include "app/SettingOnDisk.h"
#include "platform/app/host/DataFolder.h"
#include "platform/replay/RunFile.h"
#include "support/SmallDisk.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Runs the program as a child process with different recording targets, then checks its exit
// status, its messages and the files left behind. recordedRun gives the common arguments, with the
// recording options added at the end. One test tries targets that must be refused with status 2
// and then one that may be replaced; the other fills a small disk under a recording asked for by
// name, which ends with status 1, and under a kept run, which still ends with 0.
std::vector<std::string> recordedRun(const fs::path& data, const std::string& frames, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--scene", "The City 1", "--frames", frames, "--data-dir", data.string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(RecordToFile, AFileThatMustNotBeWrittenIsRefusedBeforeTheRunBegins) {
    auto folder = iron::DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    const fs::path data = folder->path() / "data";
    {
        // A scripted run saves a setting first, so the data folder has a real settings.db before a
        // case aims --record at it. The value 5 is read back after the cases.
        const fs::path scenario = folder->path() / "save.scn";
        writeFile(scenario, "setting Tank1 5\nframes 1\n");
        ProgramProcess save({"--script", scenario.string(), "--data-dir", data.string()});
        ASSERT_EQ(save.wait(), 0) << save.err();
    }
    const fs::path existing = folder->path() / "mine.ironrun";
    writeFile(existing, "mine");
    const fs::path target = folder->path() / "target";
    writeFile(target, "target");
    const fs::path link = folder->path() / "link.ironrun";
    // The link leads to a file with known text, so a recording written through it would show up as
    // a change in target.
    fs::create_symlink(target, link);

    struct Case {
        const char* name;
        std::vector<std::string> record;
        std::string line;
    };
    // All cases but the first give --force, so their refusal does not come from the file already
    // existing. The kept run is spelled with an extra "." in its path, which a plain comparison of
    // path texts would miss. /dev/full can be opened but fails each write, so refusing it before
    // the run takes an early write, not just an open.
    const std::vector<Case> cases = {
        {"an existing file", {"--record", existing.string()},
         existing.string() + " already exists; give --force to replace it, or another name"},
        {"a symbolic link", {"--record", link.string(), "--force"},
         link.string() + " is a symbolic link; the game does not write a recording through one"},
        {"the data folder's settings", {"--record", (data / "settings.db").string(), "--force"},
         (data / "settings.db").string() + " is one of the data folder's own files; give the recording another name"},
        {"a kept run, by another path", {"--record", (data / "." / "recordings" / "run-1.ironrun").string(), "--force"},
         "is one of the data folder's own files"},
        {"a device that is always full", {"--record", "/dev/full", "--force"},
         "cannot record to /dev/full: No space left on device"},
    };
    for (const Case& c : cases) {
        ProgramProcess run(recordedRun(data, "5", c.record));
        EXPECT_EQ(run.wait(), 2) << c.name << '\n' << run.out() << run.err();
        // One line with the program's prefix and one with the expected text: the reason is given
        // once, with no second message after it.
        EXPECT_EQ(linesHolding(run.err(), "ironshift: "), 1) << c.name << '\n' << run.err();
        EXPECT_EQ(linesHolding(run.err(), c.line), 1) << c.name << '\n' << run.err();
        EXPECT_EQ(run.out(), "") << c.name;
    }
    EXPECT_EQ(readFile(existing), "mine");
    EXPECT_EQ(readFile(target), "target");
    EXPECT_EQ(settingOnDisk(data / "settings.db", "Tank1"), 5);

    // Asked to, it replaces the file.
    ProgramProcess replaced(recordedRun(data, "5", {"--record", existing.string(), "--force"}));
    EXPECT_EQ(replaced.wait(), 0) << replaced.err();
    // The old text "mine" is no recording, so decoding succeeds only if the file was really
    // replaced.
    EXPECT_TRUE(iron::decodeRun(readFile(existing)));
}

// A disk that fills while the run plays: the header went out, a later second did not.
TEST(RecordToFile, ARecordingTheDiskStopsTakingIsSaidOnceAndNeverPassesForWhole) {
    // The lambda returns a string, where gtest's ASSERT macros cannot be used, so a failed step
    // returns its reason and shows up in the comparison at the end.
    const std::optional<std::string> result = testsupport::withSmallDisk(64 * 1024, [](const testsupport::SmallDisk& disk) {
        auto folder = iron::DataFolder::temporary();
        if (!folder) return folder.error();
        std::ostringstream out;
        // Room for the header and a second or two, not for the run.
        const auto leaveRoom = [&] {
            // The spare file holds 12 KiB while the rest of the disk is filled; removing it last
            // leaves about that much free. The order matters, since after the fill there would be
            // no room to set aside.
            writeFile(disk.root() / "spare", std::string(12 * 1024, 's'));
            if (!disk.fill()) return false;
            fs::remove(disk.root() / "spare");
            return true;
        };
        // Asked for by name: the run fails.
        if (!leaveRoom()) return std::string("the disk did not fill");
        const fs::path asked = disk.root() / "asked.ironrun";
        // The data folder lies outside the small disk, so only the recording meets the lack of
        // space. 1800 frames are 30 seconds of play at 60 frames a second.
        ProgramProcess named(recordedRun(folder->path() / "named", "1800", {"--record", asked.string()}));
        const int namedStatus = named.wait();
        out << "named: status " << namedStatus << "; said " << linesHolding(named.err(), "could not be written (No space left on device)")
            << "; summary " << linesHolding(named.out(), "Recording: " + asked.string() + " (incomplete: No space left on device)")
            << "\n";
        disk.free();
        fs::remove(asked);

        // Kept without asking: the run goes on, the damaged file goes, the run before stays.
        const fs::path data = folder->path() / "kept";
        ProgramProcess earlier(recordedRun(data, "5", {}));
        if (earlier.wait() != 0) return "the first run failed: " + earlier.err();
        const fs::path onDisk = disk.root() / "recordings";
        fs::create_directories(onDisk);
        // The recordings folder is moved to the small disk and a link put in its place, so the
        // next kept run writes there while the settings and the log do not. It is copied and then
        // removed because a rename cannot cross file systems.
        fs::copy_file(data / "recordings" / "run-1.ironrun", onDisk / "run-1.ironrun");
        fs::remove_all(data / "recordings");
        fs::create_directory_symlink(onDisk, data / "recordings");
        if (!leaveRoom()) return std::string("the disk did not fill again");
        ProgramProcess kept(recordedRun(data, "1800", {}));
        const int keptStatus = kept.wait();
        out << "kept: status " << keptStatus << "; said " << linesHolding(kept.err(), "could not be written (No space left on device)")
            << "; summary " << linesHolding(kept.out(), "Recording: none (" + (data / "recordings" / "run-1.ironrun").string() +
                                                            " could not be written: No space left on device; it was removed)")
            << "; left";
        for (const auto& entry : fs::directory_iterator(onDisk)) out << ' ' << entry.path().filename().string();
        return out.str();
    });
    if (!result) GTEST_SKIP() << "no small disk can be mounted here";
    // The second kept run takes the name run-1 and moves the earlier one to run-2. Once the
    // incomplete run-1 is removed, only run-2.ironrun is left.
    EXPECT_EQ(*result, "named: status 1; said 1; summary 1\nkept: status 0; said 1; summary 1; left run-2.ironrun");
}

}  // namespace
}  // namespace apptest
