// The program as the command line runs it: exit statuses, what it prints, and its data folder.

#include "ScriptFixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/app/AppMain.h"

namespace scripttest {
namespace {

// Runs the program inside the test process, with string streams in place of the terminal, so the
// exit status and both outputs can be checked after each run.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() : scratch(freshFolder()) {}

    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        const auto file = scratch->path() / name;
        // Binary mode writes the bytes as given, which the tests with CRLF, NUL and a byte order
        // mark depend on. The unnamed stream is closed at the end of this statement, so the file
        // is complete before the program opens it.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    int runProgram(std::vector<std::string> args) {
        args.insert(args.begin(), "ironshift");
        std::vector<const char*> argv;
        // The pointers are taken after the insert above, which may move the strings. They stay
        // valid during the run because args is this function's own copy.
        for (const auto& a : args) argv.push_back(a.c_str());
        // Emptied for each run, so a test that runs the program several times sees just the output
        // of the latest run.
        out.str("");
        err.str("");
        return runApp(static_cast<int>(argv.size()), argv.data(), {&Probe::registerTypes, scriptAssets(), {}, {}, {}, {}}, out, err);
    }

    std::optional<DataFolder> scratch;
    std::ostringstream out, err;
};

TEST_F(ProgramTest, AScenarioThatHoldsExitsZeroAndOneThatFailsExitsOne) {
    // Begins with a UTF-8 byte order mark and ends its lines with CRLF. Neither may become part of
    // a word, or the command scene and the value 1 would not be recognised.
    const auto good = write("good.scn", "\xEF\xBB\xBFscene Basic\r\nexpect tag:controls Probe count == 1\r\n");
    EXPECT_EQ(runProgram({"--script", good.string()}), 0);
    EXPECT_EQ(out.str(), "1 passed, 0 failed\n");

    const auto bad = write("bad.scn", "scene Basic\nexpect tag:controls Probe count == 2\nfly away\n");
    EXPECT_EQ(runProgram({"--script", bad.string()}), 1);
    EXPECT_EQ(out.str(), bad.string() + ":2: tag:controls Probe.count: expected 2, found 1\n" + bad.string() +
                             ":3: unknown command \"fly\"\n0 passed, 2 failed\n");
}

TEST_F(ProgramTest, AScenarioThatCannotBeReadExitsTwo) {
    EXPECT_EQ(runProgram({"--script", (scratch->path() / "absent.scn").string()}), 2);
    EXPECT_NE(err.str().find("no scenario file"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");

    // The length of 8 covers the five letters, the NUL and two control bytes; without it the
    // string would end at the NUL.
    EXPECT_EQ(runProgram({"--script", write("binary.scn", std::string("scene\0\x01\x02", 8)).string()}), 2);
    EXPECT_NE(err.str().find("is not a text file"), std::string::npos) << err.str();

    EXPECT_EQ(runProgram({"--script", scratch->path().string()}), 2);
    EXPECT_NE(err.str().find("not a regular file"), std::string::npos) << err.str();

    // A scenario that checks nothing would pass; an empty one is a mistake.
    for (const char* empty : {"", "\n\n", "# only a comment\n   \n", "\xEF\xBB\xBF"}) {
        EXPECT_EQ(runProgram({"--script", write("empty.scn", empty).string()}), 2) << '"' << empty << '"';
        EXPECT_NE(err.str().find("holds no commands"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(ProgramTest, ABadCommandLineExitsTwoAndHelpExitsZero) {
    // A command line that cannot be used gives 2, which keeps it apart from the 1 of a scenario
    // that ran and failed.
    EXPECT_EQ(runProgram({"--frames", "-3"}), 2);
    EXPECT_EQ(runProgram({"--bogus"}), 2);
    EXPECT_EQ(runProgram({"--headless", "--offscreen"}), 2);
    EXPECT_EQ(runProgram({"--script", "x.scn", "--frames", "3"}), 2) << "a scenario runs its own frames";
    EXPECT_EQ(runProgram({"--help"}), 0);
    EXPECT_NE(out.str().find("--script"), std::string::npos);
}

TEST_F(ProgramTest, AScenarioKeepsItsDataWhereDataDirSaysAndTheFolderStays) {
    // The test creates neither of these two levels, so the program has to make both.
    const auto dataDir = scratch->path() / "data" / "nested";
    const auto file = write("store.scn", "setting Tank1 2\nscene Basic\ncall tag:controls Probe note \"hello\"\n");
    ASSERT_EQ(runProgram({"--script", file.string(), "--data-dir", dataDir.string()}), 0) << out.str();
    EXPECT_TRUE(std::filesystem::exists(dataDir / "settings.db"));
    std::ifstream log(dataDir / "ironshift.log");
    std::stringstream logText;
    logText << log.rdbuf();
    EXPECT_NE(logText.str().find("hello\n"), std::string::npos) << logText.str();

    // The second run sees the first run's store.
    const auto check = write("check.scn", "expect setting Tank1 2\n");
    EXPECT_EQ(runProgram({"--script", check.string(), "--data-dir", dataDir.string()}), 0) << out.str();
    // Without --data-dir a scenario starts from a fresh folder.
    EXPECT_EQ(runProgram({"--script", check.string()}), 1) << out.str();
}

TEST_F(ProgramTest, ADataDirThatIsAFileExitsTwo) {
    const auto file = write("store.scn", "frames 1\n");
    // The scenario itself is good and serves as the data folder too, so the path exists but is a
    // file, and the status comes from the folder alone.
    EXPECT_EQ(runProgram({"--script", file.string(), "--data-dir", file.string()}), 2);
    EXPECT_NE(err.str().find("is not a folder"), std::string::npos) << err.str();
}

TEST_F(ProgramTest, AnOffscreenScenarioWritesItsScreenshotsBelowTheCurrentFolderAndAHeadlessOneFailsThem) {
    // Relative to the folder the program runs in; a unique one, removed after.
    const std::filesystem::path shots = "scenario-shots-" + std::to_string(::getpid());
    const auto file = write("shot.scn", "scene Basic\nscreenshot " + (shots / "menu.png").string() + "\n");
    EXPECT_EQ(runProgram({"--script", file.string(), "--offscreen", "--size", "64x48"}), 0) << out.str() << err.str();
    EXPECT_EQ(out.str(), "0 passed, 0 failed\n") << "a screenshot is no expectation";
    EXPECT_TRUE(std::filesystem::is_regular_file(shots / "menu.png"));
    // Removed before the headless run, so that the last check shows that run created no folder.
    std::filesystem::remove_all(shots);

    EXPECT_EQ(runProgram({"--script", file.string()}), 1);
    EXPECT_NE(out.str().find("screenshot needs an offscreen or windowed run; this one is headless"), std::string::npos) << out.str();
    EXPECT_FALSE(std::filesystem::exists(shots));
}

TEST_F(ProgramTest, APlainRunPlaysItsFramesAndSaysWhereItsDataIs) {
    const auto dataDir = scratch->path() / "plain";
    EXPECT_EQ(runProgram({"--headless", "--data-dir", dataDir.string(), "--scene", "Second", "--frames", "5"}), 0) << err.str();
    EXPECT_EQ(out.str(), "Ran 5 frames of \"Second\".\nData folder: " + dataDir.string() + "\nLog: " + (dataDir / "ironshift.log").string() +
                             "\nAssets: " + scriptAssets().string() +
                             "\nRecording: " + (dataDir / "recordings" / "run-1.ironrun").string() + "\n");
    // Neither scene nor frame count is given, so the defaults apply: 600 frames are ten seconds at
    // 60 a second. On the next line, rfind from position 0 can match only at the start of the
    // output.
    EXPECT_EQ(runProgram({"--data-dir", dataDir.string(), "--headless"}), 0);
    EXPECT_EQ(out.str().rfind("Ran 600 frames of \"Basic\".\n", 0), 0u) << "ten seconds unless told otherwise: " << out.str();

    // A scene that does not load gives 1, while a bad command line or data folder gives 2.
    EXPECT_EQ(runProgram({"--data-dir", dataDir.string(), "--scene", "Broken"}), 1);
    EXPECT_NE(err.str().find("did not load"), std::string::npos) << err.str();
}

TEST(DataFolder, OnlyATemporaryFolderIsRemoved) {
    std::filesystem::path temporaryPath;
    {
        auto temporary = DataFolder::temporary();
        ASSERT_TRUE(temporary) << temporary.error();
        temporaryPath = temporary->path();
        EXPECT_TRUE(std::filesystem::is_directory(temporaryPath));
        // With a file in it, the folder can be removed only together with its contents.
        std::ofstream(temporaryPath / "settings.db") << "x";

        auto given = DataFolder::use(temporaryPath / "given");
        ASSERT_TRUE(given) << given.error();
        EXPECT_FALSE(given->isTemporary());
        std::ofstream(given->path() / "keep") << "x";
        { DataFolder moved = std::move(*given); }
        // The block above moved the folder to a new owner and destroyed that owner, so a removal
        // would have happened by now. This has to be checked before the outer block ends, because
        // the named folder lies inside the temporary one and goes with it.
        EXPECT_TRUE(std::filesystem::exists(temporaryPath / "given" / "keep")) << "a named folder is never removed";
    }
    EXPECT_FALSE(std::filesystem::exists(temporaryPath));
}

}  // namespace
}  // namespace scripttest
