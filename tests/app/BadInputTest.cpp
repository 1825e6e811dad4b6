// Bad input at every door a player or a modder can reach (the command line, scene and template
// files, scenario files, a settings file edited by hand or replaced, a data folder that cannot be
// written): the program says what is wrong in one line and ends by itself with its status, never
// with a crash or a hang, and the saved progress that was there is still there.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramProcess.h"
#include "app/SettingOnDisk.h"
#include "platform/app/host/DataFolder.h"
#include "platform/app/run/WorldBuilder.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Runs the game as a separate process on one kind of bad input at a time and checks how it ends.
// badInputs() is the table: each row prepares a folder, gives the arguments, and names the exit
// status, the message and what must remain on disk. The parameterised test makes a temporary
// folder, lets the row fill it, puts its path into the arguments, waits for the program, then
// checks status, output and leftovers in that order. The helpers here write the files, databases
// and asset folders that the rows need. The last test differs: it builds a world inside the test
// process to check a missing sound device.
void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps NUL and newline bytes as given. The stream is a temporary, so the file is
    // flushed and closed when this statement ends, before the program is started on it.
    std::ofstream(file, std::ios::binary) << text;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so a comparison with expected text
    // fails without a separate check.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void runSql(const fs::path& file, const char* sql) {
    fs::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    // ASSERT_ leaves only this helper, not the test that called it, and it needs a function
    // returning void.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // sqlite3_exec runs the statements in the string one after another and stops at the first that
    // fails. The message stays null on success, which is why it is tested before printing;
    // sqlite3_free accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    // The connection is closed here so that the program later opens the file with no other
    // connection on it.
    sqlite3_close(db);
}

// An asset folder of the case's own: the shipped catalog and templates, and a build order of
// one scene, "Broken", whose text the case gives.
void assetsWithScene(const fs::path& dir, const std::string& scene) {
    // This path becomes the target of symbolic links, and a relative target is resolved from the
    // link's own folder, so the build has to define it as an absolute path.
    const fs::path shipped = IRONSHIFT_ASSET_DIR;
    fs::create_directories(dir / "assets" / "scenes");
    fs::create_directory_symlink(shipped / "catalog", dir / "assets" / "catalog");
    // The catalog is linked as one folder, but templates is a real folder holding one link per
    // file. A case can then add, remove or replace a single template without changing the shipped
    // folder.
    fs::create_directories(dir / "assets" / "templates");
    for (const auto& entry : fs::directory_iterator(shipped / "templates"))
        fs::create_symlink(entry.path(), dir / "assets" / "templates" / entry.path().filename());
    // The name listed here has to match the Broken.json written next, and it is the only scene in
    // the build order.
    writeFile(dir / "assets" / "scenes" / "build.json", R"({"scenes": ["Broken"]})");
    writeFile(dir / "assets" / "scenes" / "Broken.json", scene);
}

// SQLite keeps text that does not look like a number as text even in an INTEGER column, so this
// table accepts the 'five' that one case stores in it.
constexpr const char* kSchema =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID; PRAGMA user_version = 1;";

// One row of the table. The folder does not exist yet when the rows are built, so the work on it
// is kept as functions and the arguments carry a placeholder.
struct BadInput {
    std::string name;
    std::function<void(const fs::path& dir)> prepare;  // lays out the case's folder
    std::vector<std::string> args;                     // "{dir}" stands for the case's folder
    // In the table, 2 goes with options, data folders and scenario files refused outright, 1 with
    // a scene, template or scenario command that fails, and 0 with settings trouble that the run
    // gets past.
    int status;
    // Matched as a part of a line, so a row can leave out text that varies, such as a path or a
    // position.
    std::string line;  // the one line that says what is wrong (stdout or stderr)
    std::function<void(const fs::path& dir)> after;    // what must still be there
};

std::vector<BadInput> badInputs() {
    // The frame limit is what makes an accepted run end by itself; without it the rows expecting
    // status 0 would have no end to wait for.
    const std::vector<std::string> plain = {"--headless", "--frames", "5", "--data-dir", "{dir}/data"};
    // Works on a copy of the plain arguments, so additions for one row do not reach the next.
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = plain;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const auto none = [](const fs::path&) {};
    // Overlong input is expected back as its first 80 characters and its full size: a seed of
    // 100000 nines is quoted as 80 nines, then "... (100000 bytes)". The oversized seed is
    // 18446744073709551616, one more than the largest unsigned 64-bit number. The binary scenario
    // passes its length, 11, because a string built from the literal alone would stop at the NUL
    // after "scene 0" and its newline.
    return {
        // The command line.
        {"FramesThatAreNotANumber", none, {"--headless", "--frames", "abc"}, 2, "--frames: expected a whole number from 0 to 1000000, found \"abc\"", none},
        {"ANegativeSeed", none, with({"--seed", "-3"}), 2, "--seed: expected a whole number from 0 to", none},
        {"AnOversizedSeed", none, with({"--seed", "18446744073709551616"}), 2, "--seed: expected a whole number from 0 to", none},
        {"AnUnknownOption", none, with({"--frobnicate"}), 2, "The following argument was not expected: --frobnicate", none},
        {"AMissingAssetFolder", none, with({"--assets", "{dir}/none"}), 2, "--assets: Directory does not exist", none},
        {"AnUnknownScene", none, with({"--scene", "Nowhere"}), 1, "no scene named \"Nowhere\" in the build order", none},
        {"AnEmptyDataFolder", none, {"--headless", "--frames", "5", "--data-dir", ""}, 2, "--data-dir: expected a value, found \"\"", none},
        {"AnEmptyScene", none, with({"--scene", ""}), 2, "--scene: expected a value, found \"\"", none},
        {"ANegativeEvery", none, {"--offscreen", "--screenshot", "{dir}/shots", "--every", "-3"}, 2,
         "--every: expected a whole number from 1 to 1000000, found \"-3\"", none},
        {"AZeroEvery", none, {"--offscreen", "--screenshot", "{dir}/shots", "--every", "0"}, 2,
         "--every: expected a whole number from 1 to 1000000, found \"0\"", none},
        {"AHugeValue", none, with({"--seed", std::string(100000, '9')}), 2,
         "--seed: expected a whole number from 0 to 18446744073709551615, found \"" + std::string(80, '9') + "... (100000 bytes)\"", none},
        // Scene and template files.
        {"MalformedSceneJson", [](const fs::path& d) { assetsWithScene(d, R"({"objects": [{"name": "x",, }]})"); },
         with({"--assets", "{dir}/assets"}), 1, "Broken.json:1:", none},
        {"ASceneNamingAMissingTemplate",
         [](const fs::path& d) {
             assetsWithScene(d, R"({"objects": [{"name": "x", "components": [{"type": "TemplateSpawner", "prefab": {"template": "Nope"}}]}]})");
         },
         with({"--assets", "{dir}/assets"}), 1, "unknown template \"Nope\" (no templates/Nope.json)", none},
        {"ABadTemplateFile",
         [](const fs::path& d) {
             // The scene itself is well formed and names a template whose file exists, so the
             // error has to come from inside that file. The expected path is read from the top of
             // Bad.json: object, components, entry 0, points.
             assetsWithScene(d, R"({"objects": [{"name": "x", "components": [{"type": "TemplateSpawner", "prefab": {"template": "Bad"}}]}]})");
             // The entries in this folder are links to shipped files. Writing through a link would
             // overwrite its target, so any entry of this name is removed first; removing a
             // missing one does nothing.
             fs::remove(d / "assets" / "templates" / "Bad.json");
             writeFile(d / "assets" / "templates" / "Bad.json",
                       R"({"object": {"name": "Bad", "components": [{"type": "TemplateSpawner", "points": "many"}]}})");
         },
         with({"--assets", "{dir}/assets"}), 1, "templates/Bad.json: /object/components/0/points:", none},
        {"AMissingBuildOrder",
         [](const fs::path& d) {
             assetsWithScene(d, "{}");
             // Removed after the helper has written it, so the rest of the asset folder is
             // complete and only the build order is missing.
             fs::remove(d / "assets" / "scenes" / "build.json");
         },
         with({"--assets", "{dir}/assets"}), 1, "build.json: cannot read the file", none},
        // Scenario files.
        {"AnEmptyScenario", [](const fs::path& d) { writeFile(d / "s.scn", "# nothing but a comment\n\n"); },
         {"--script", "{dir}/s.scn"}, 2, "holds no commands", none},
        {"ABinaryScenario", [](const fs::path& d) { writeFile(d / "s.scn", std::string("scene 0\n\0\x01\x02", 11)); },
         {"--script", "{dir}/s.scn"}, 2, "is not a text file", none},
        {"AMissingScenario", none, {"--script", "{dir}/s.scn"}, 2, "no scenario file", none},
        {"AScenarioWithATypo", [](const fs::path& d) { writeFile(d / "s.scn", "scene 0\nprss x\nframes 1\n"); },
         {"--script", "{dir}/s.scn"}, 1, "s.scn:2: unknown command \"prss\"", none},
        {"AHugeScenarioWord", [](const fs::path& d) { writeFile(d / "s.scn", "scene 0\n" + std::string(10 << 20, 'x') + "\n"); },
         {"--script", "{dir}/s.scn"}, 1, "s.scn:2: unknown command \"" + std::string(80, 'x') + "... (10485760 bytes)\"", none},
        {"AScenarioWaitingForDays", [](const fs::path& d) { writeFile(d / "s.scn", "scene 0\nframes 99999999\n"); },
         {"--script", "{dir}/s.scn"}, 1, "frames: N is a whole number of frames from 0 to 1000000", none},
        // The settings file and the data folder.
        {"ASettingsFileReplacedByOtherBytes", [](const fs::path& d) { writeFile(d / "data" / "settings.db", std::string(3000, 'x')); },
         plain, 0, "moved it aside to",
         [](const fs::path& d) { EXPECT_EQ(readFile(d / "data" / "settings.db.corrupt-1"), std::string(3000, 'x')); }},
        {"ASettingsFileReplacedWithItsLogsBeside",
         [](const fs::path& d) {
             writeFile(d / "data" / "settings.db", std::string(3000, 'x'));
             // SQLite finds a database's -wal and -shm files by name, so if these stayed behind
             // they would sit beside the new settings.db as if they were its own.
             writeFile(d / "data" / "settings.db-wal", "old log");
             writeFile(d / "data" / "settings.db-shm", "old index");
         },
         plain, 0, "moved it aside to",
         [](const fs::path& d) {
             EXPECT_EQ(readFile(d / "data" / "settings.db.corrupt-1-wal"), "old log");
             EXPECT_EQ(readFile(d / "data" / "settings.db.corrupt-1-shm"), "old index");
             EXPECT_FALSE(fs::exists(d / "data" / "settings.db-wal"));
             EXPECT_FALSE(fs::exists(d / "data" / "settings.db-shm"));
         }},
        {"ASettingsFileEditedByHand",
         [](const fs::path& d) {
             runSql(d / "data" / "settings.db", (std::string(kSchema) +
                                                 "INSERT INTO settings VALUES('LevelOpen', 2), ('Tank1', 'five'), ('Tank2', 4);")
                                                    .c_str());
         },
         plain, 0, "'Tank1' holds a value that is not an integer (five)",
         [](const fs::path& d) {
             // One bad value must not cost the others: the rows on either side of Tank1 still hold
             // what was inserted.
             EXPECT_EQ(settingOnDisk(d / "data" / "settings.db", "LevelOpen"), 2);
             EXPECT_EQ(settingOnDisk(d / "data" / "settings.db", "Tank2"), 4);
         }},
        {"ADataFolderThatCannotBeWritten", none, {"--headless", "--frames", "5", "--data-dir", "/proc"}, 0,
         "cannot open '/proc/settings.db'", none},
        {"ADataFolderThatIsAFile", [](const fs::path& d) { writeFile(d / "data", "a file"); }, plain, 2,
         "exists but is not a folder", none},
    };
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, SayWhatIsWrongInOneLineAndEndCleanly) {
    const BadInput& c = GetParam();
    iron::Checked<iron::DataFolder> folder = iron::DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    const fs::path dir = folder->path();
    c.prepare(dir);
    std::vector<std::string> args;
    for (std::string a : c.args) {
        // The 5 is the length of "{dir}". Only the first placeholder in an argument is replaced,
        // so a row can use it once per argument.
        if (auto at = a.find("{dir}"); at != std::string::npos) a.replace(at, 5, dir.string());
        args.push_back(a);
    }

    ProgramProcess program(args);
    // A wrong status does not stop the test, so the checks on output and files still report what
    // they find.
    EXPECT_EQ(program.wait(), c.status) << program.out() << program.err();

    // Both streams are searched together and exactly one match is wanted, so a message that is
    // missing and one that is repeated both fail.
    int saying = 0;
    for (const std::string& line : linesOf(program.out() + program.err())) {
        if (line.find(c.line) != std::string::npos) ++saying;
    }
    EXPECT_EQ(saying, 1) << "wanted one line holding: " << c.line << "\nstdout:\n" << program.out() << "stderr:\n" << program.err();
    // Outside text is never echoed whole: what was said stays a few lines long.
    EXPECT_LT(program.out().size() + program.err().size(), 64u * 1024u);
    // Checked apart from the status because a report can come without changing it: the undefined
    // behaviour sanitizer, for one, prints "runtime error:" and by default carries on.
    for (const char* crash : {"terminate called", "Sanitizer", "runtime error:", "Segmentation", "Aborted"}) {
        EXPECT_EQ(program.err().find(crash), std::string::npos) << program.err();
    }
    // Runs once the program has ended, so it sees the files in their final state.
    c.after(dir);
}

// The row names become test names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Program, BadInputs, testing::ValuesIn(badInputs()),
                         [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// No sound device (none on the machine, or none OpenAL may use): one line, and the game plays on.
TEST(MissingDevices, NoSoundDeviceIsOneLineAndTheGamePlaysOn) {
    ::setenv("ALSOFT_DRIVERS", "none-such", 1);  // OpenAL Soft then has no backend to open
    iron::WorldConfig config;
    config.audio = iron::AudioOutput::Device;
    // The driver variable is set before this line because OpenAL Soft reads it when it starts up,
    // and the setting has to be in place by then.
    iron::WorldBuilder built(config);
    int saying = 0;
    for (const std::string& line : built.world().log().lines()) {
        if (line == "audio: no sound device opened; the game plays on without sound") ++saying;
    }
    EXPECT_EQ(saying, 1);
    // A count below 30 would mean that the loop stopped early.
    EXPECT_EQ(built.runFrames(30), 30);
    // The missing device is logged as an ordinary line and must not be counted among the errors.
    EXPECT_TRUE(built.world().log().errors().empty());
}

}  // namespace
}  // namespace apptest
