// A plain run rendered without a display: the level is drawn through the registry's phases and
// the screenshots asked for are written.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/app/AppMain.h"
#include "platform/app/host/DataFolder.h"

namespace {

using namespace iron;
namespace fs = std::filesystem;

// Runs the app inside the test process with its output caught in string streams, then checks the
// exit status, the printed summary and the PNG files. runProgram collects pointers into args only
// after the program name is inserted, because the insert may move the strings; args must then stay
// unchanged until runApp returns. Each test keeps its data and pictures in a temporary folder of
// its own.
int runProgram(std::vector<std::string> args, std::ostringstream& out, std::ostringstream& err) {
    args.insert(args.begin(), "ironshift");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return runApp(static_cast<int>(argv.size()), argv.data(), {ironshift::registerGameTypes, IRONSHIFT_ASSET_DIR, {}, {}, {}, {}}, out, err);
}

TEST(OffscreenRun, TheLevelIsDrawnAndTheLastAndEveryKthFrameAreKept) {
    auto folder = DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    const fs::path shots = folder->path() / "shots";
    std::ostringstream out, err;
    ASSERT_EQ(runProgram({"--offscreen", "--scene", "The City 1", "--frames", "5", "--every", "2", "--size", "320x180", "--screenshot",
                          shots.string(), "--data-dir", (folder->path() / "data").string()},
                         out, err),
              0)
        << err.str();
    EXPECT_NE(out.str().find("Ran 5 frames of \"The City 1\".\n"), std::string::npos) << out.str();
    // With --every 2, five frames give pictures of frames 2 and 4; frame 5 is kept as the last
    // one, which makes three.
    EXPECT_NE(out.str().find("Screenshots: " + shots.string() + " (3 PNGs, the last frame-000005.png)\n"), std::string::npos) << out.str();
    for (const char* name : {"frame-000002.png", "frame-000004.png", "frame-000005.png"}) {
        EXPECT_TRUE(fs::exists(shots / name)) << name;
    }

    int w = 0, h = 0, channels = 0;
    // The last argument asks for four bytes a pixel whatever the file holds, so the offsets below
    // step by 4 and not by channels.
    unsigned char* png = stbi_load((shots / "frame-000005.png").c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    // The top row is the level's sky (blue over red); the middle is the city, not a cleared frame.
    const unsigned char* top = png + (w / 2) * 4;
    EXPECT_GT(top[2], top[0] + 40) << "sky " << int(top[0]) << "," << int(top[1]) << "," << int(top[2]);
    int differing = 0;
    // At a width of 320 this takes 40 samples, and more than 20 of them must differ from the sky
    // pixel.
    for (int x = 0; x < w; x += 8) {
        const unsigned char* p = png + ((h / 2) * w + x) * 4;
        differing += (p[0] != top[0] || p[1] != top[1] || p[2] != top[2]) ? 1 : 0;
    }
    EXPECT_GT(differing, w / 16) << "the middle row shows more than sky";
    stbi_image_free(png);
    // SQLite deletes its -wal file when the last connection closes cleanly, so one left behind
    // means the store was still open.
    EXPECT_FALSE(fs::exists(folder->path() / "data" / "settings.db-wal")) << "the store was closed at the end";
}

TEST(OffscreenRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
    auto folder = DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    std::ostringstream out, err;
    // The path runs through settings.db, a regular file once the store exists, so no folder can be
    // made below it, whatever rights the test runs with.
    const fs::path blocked = folder->path() / "data" / "settings.db" / "shots";
    EXPECT_EQ(runProgram({"--offscreen", "--scene", "The City 1", "--frames", "1", "--size", "64x64", "--screenshot", blocked.string(),
                          "--data-dir", (folder->path() / "data").string()},
                         out, err),
              1);
    EXPECT_NE(err.str().find("cannot make the screenshot folder"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("(none written)"), std::string::npos) << out.str();
}

}  // namespace
