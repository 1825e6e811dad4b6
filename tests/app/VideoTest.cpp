// --video: an offscreen run filmed through ffmpeg at 30 frames a second of game time; a run on a
// machine without ffmpeg goes on without its video; a video that cannot be written fails the run.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/ProgramProcess.h"
#include "platform/app/host/DataFolder.h"
#include "support/SmallDisk.h"

namespace {

using apptest::ProgramProcess;
namespace fs = std::filesystem;

// What ffprobe reads of the first video stream: "codec,width,height,frames".
std::string probe(const fs::path& file) {
    // The -count_frames option makes ffprobe decode the stream and count what it finds, so
    // nb_read_frames does not rest on a header's claim. The single quotes keep a path with spaces
    // as one shell word.
    const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=codec_name,width,height,nb_read_frames -of csv=p=0 '" +
                                file.string() + "'";
    std::string text;
    // If the pipe cannot be opened or ffprobe prints nothing, the result is an empty string, which
    // matches no expected value and so fails the caller's comparison.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        ::pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use
        // folder-> without checking it again.
        ASSERT_TRUE(folder) << folder.error();
    }
    // Arguments for a run filmed to `video`. The default of 20 game frames gives 10 video frames,
    // since every second one is filmed. The settings go to the fixture's folder, wherever the
    // video goes.
    std::vector<std::string> run(const fs::path& video, const std::string& frames = "20") {
        return {"--offscreen", "--scene",  "The City 1",   "--frames",   frames,
                "--size",      "320x180",  "--video",      video.string(), "--data-dir", (folder->path() / "data").string()};
    }
    // GoogleTest builds a new fixture for each test, so each one gets its own folder.
    iron::Checked<iron::DataFolder> folder = iron::DataFolder::temporary();
};

struct Container {
    const char* file;
    // The name as ffprobe prints it; it also ends the test's name, so it may hold only letters,
    // digits and underscores.
    const char* codec;
};

// VideoTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class VideoContainerTest : public VideoTest, public ::testing::WithParamInterface<Container> {};

TEST_P(VideoContainerTest, EverySecondGameFrameIsAFrameOfTheVideo) {
    const fs::path video = folder->path() / GetParam().file;
    ProgramProcess game(run(video));
    ASSERT_EQ(game.wait(), 0) << game.err();
    EXPECT_NE(game.out().find("Video: " + video.string() + " (10 frames at 30 a second)\n"), std::string::npos) << game.out();
    // Checks the file itself, apart from what the program said about it: 20 game frames must
    // decode as 10 video frames.
    EXPECT_EQ(probe(video), std::string(GetParam().codec) + ",320,180,10");
}

INSTANTIATE_TEST_SUITE_P(Containers, VideoContainerTest,
                         ::testing::Values(Container{"run.webm", "vp9"}, Container{"run.mp4", "h264"}),
                         [](const auto& info) { return std::string(info.param.codec); });

TEST_F(VideoTest, WithoutFfmpegTheRunSaysSoOnceAndPlaysOn) {
    // Copied into a string because setenv may invalidate the pointer that getenv returned, and the
    // value is needed to put PATH back.
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    const fs::path empty = folder->path() / "no-programs";
    fs::create_directories(empty);
    ::setenv("PATH", empty.c_str(), 1);
    ProgramProcess game(run(folder->path() / "run.webm"));
    // The status is kept and PATH restored before any check, because a failing ASSERT leaves the
    // test at once and later tests in this process would inherit the empty PATH.
    const int status = game.wait();
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(status, 0) << game.err();
    const std::string line = "no video: ffmpeg is not installed";
    ASSERT_NE(game.err().find(line), std::string::npos) << game.err();
    // The first and last match are at the same place only when the line occurs once. The ASSERT
    // above rules out both being npos.
    EXPECT_EQ(game.err().find(line), game.err().rfind(line)) << "one line";
    EXPECT_NE(game.out().find("Ran 20 frames"), std::string::npos) << game.out();
    EXPECT_FALSE(fs::exists(folder->path() / "run.webm"));
}

// Each picture says its own failure: a screenshot that cannot be written is not the video's too.
TEST_F(VideoTest, WithoutFfmpegAFailedScreenshotIsSaidOnceAndNotAsTheVideos) {
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    const fs::path empty = folder->path() / "no-programs";
    fs::create_directories(empty);
    // A plain file stands where a parent folder is needed, so making "a-file/shots" fails whatever
    // the user's permissions, even for root.
    std::ofstream(folder->path() / "a-file") << "x";
    std::vector<std::string> args = run(folder->path() / "run.webm");
    args.insert(args.end(), {"--screenshot", (folder->path() / "a-file" / "shots").string()});
    ::setenv("PATH", empty.c_str(), 1);
    ProgramProcess game(args);
    const int status = game.wait();
    ::setenv("PATH", path.c_str(), 1);
    // A missing ffmpeg alone ends with 0, as the test above shows, so the 1 here comes from the
    // screenshot.
    EXPECT_EQ(status, 1) << game.err();
    const std::string line = "cannot make the screenshot folder";
    ASSERT_NE(game.err().find(line), std::string::npos) << game.err();
    EXPECT_EQ(game.err().find(line), game.err().rfind(line)) << game.err();
}

TEST_F(VideoTest, AVideoThatCannotBeWrittenFailsTheRun) {
    const fs::path video = folder->path() / "no such folder" / "run.webm";
    ProgramProcess game(run(video));
    EXPECT_EQ(game.wait(), 1);
    EXPECT_NE(game.err().find("cannot write the video " + video.string()), std::string::npos) << game.err();
    EXPECT_NE(game.out().find("Ran 20 frames"), std::string::npos) << "the run itself still plays: " << game.out();
}

// ffmpeg ends with status 0 when the disk refuses the video's bytes: the run must not take that
// for a video written.
TEST_F(VideoTest, AVideoTheDiskCutsOffFailsTheRun) {
    // The callback returns its findings as text, because ASSERT macros cannot be used in a
    // function that returns a value. They are compared in one go after the call.
    const std::optional<std::string> result = testsupport::withSmallDisk(256 * 1024, [this](const testsupport::SmallDisk& disk) {
        std::string said;
        for (const char* name : {"cut.webm", "cut.mp4"}) {
            {
                // Holds 16 KiB back while the rest of the disk is filled. Removing it afterwards
                // leaves room for the video to be started but not finished.
                std::ofstream(disk.root() / "spare") << std::string(16 * 1024, 's');
            }
            if (!disk.fill()) return std::string("the disk did not fill");
            fs::remove(disk.root() / "spare");
            const fs::path video = disk.root() / name;
            // 120 game frames make 60 video frames, to outgrow the space left. The data folder is
            // not on this disk, so the settings are not cut off too.
            ProgramProcess game(run(video, "120"));
            const int status = game.wait();
            said += std::string(name) + ": status " + std::to_string(status) + "; said " +
                    std::to_string(game.err().find("ffmpeg could not write the video " + video.string() + " (") != std::string::npos) +
                    "; full " + std::to_string(game.err().find("No space left on device") != std::string::npos) + "; video line " +
                    std::to_string(game.out().find("Video: ") != std::string::npos) + "\n";
            disk.free();
            fs::remove(video);
        }
        return said;
    });
    if (!result) GTEST_SKIP() << "no small disk can be mounted here";
    EXPECT_EQ(*result, "cut.webm: status 1; said 1; full 1; video line 0\ncut.mp4: status 1; said 1; full 1; video line 0\n");
}

TEST_F(VideoTest, AReplayIsFilmedTooAndFailsWhenItsVideoCannotBeWritten) {
    const fs::path recording = folder->path() / "short.ironrun";
    {
        // The block ends this process object before the recording is replayed.
        ProgramProcess game({"--headless", "--scene", "The City 1", "--frames", "20", "--record", recording.string(), "--data-dir",
                             (folder->path() / "data").string()});
        ASSERT_EQ(game.wait(), 0) << game.err();
    }
    const fs::path video = folder->path() / "replay.mp4";
    {
        // No scene or frame count is given: the replay takes them from the recording, so its 20
        // frames again make 10 in the video.
        ProgramProcess game({"--replay", recording.string(), "--offscreen", "--size", "320x180", "--video", video.string()});
        ASSERT_EQ(game.wait(), 0) << game.err();
        EXPECT_NE(game.out().find("Video: " + video.string() + " (10 frames at 30 a second)\n"), std::string::npos) << game.out();
        EXPECT_EQ(probe(video), "h264,320,180,10");
    }
    const fs::path blocked = folder->path() / "no such folder" / "replay.mp4";
    ProgramProcess game({"--replay", recording.string(), "--offscreen", "--size", "320x180", "--video", blocked.string()});
    EXPECT_EQ(game.wait(), 1) << "a video asked for and not written fails the replay as it fails a run";
    EXPECT_NE(game.err().find("cannot write the video " + blocked.string()), std::string::npos) << game.err();
}

TEST_F(VideoTest, TheCommandLineRefusesWhatCannotBeFilmed) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::string file = (folder->path() / "run.webm").string();
    // Each case breaks one rule. The .avi case passes --offscreen so that only its ending is
    // wrong. Status 2 marks a refused command line, while a failed run ends with 1.
    for (const Case& c : {Case{{"--video", file}, "--video: needs --offscreen"},
                          Case{{"--offscreen", "--video", (folder->path() / "run.avi").string()}, "must end in .webm or .mp4"},
                          Case{{"--headless", "--video", file}, "--headless excludes --video"}}) {
        ProgramProcess game(c.args);
        EXPECT_EQ(game.wait(), 2) << c.says;
        EXPECT_NE(game.err().find(c.says), std::string::npos) << game.err();
    }
}

}  // namespace
