// Which frames a run keeps as screenshots, and the files it writes.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/host/DataFolder.h"
#include "platform/app/host/Screenshots.h"

namespace {

using namespace iron;

TEST(Screenshots, AFrameIsKeptWhenTheFramesRunSinceTheLastRenderPassAMultipleOfK) {
    struct Case {
        int every, before, after;
        bool due;
    };
    const Case cases[] = {
        {0, 0, 1, false},   // the last frame only
        {3, 0, 1, false},   {3, 2, 3, true}, {3, 3, 3, false},  // no frame run: nothing new to keep
        {3, 1, 5, true},    // several frames in one render (a slow machine) still pass 3
        {3, 3, 5, false},   {1, 7, 8, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Screenshots("", c.every).dueBetween(c.before, c.after), c.due)
            << "every " << c.every << ", frames " << c.before << " to " << c.after;
    }
}

TEST(Screenshots, WritesNumberedPngsIntoAFolderItMakesAndTheSameFrameOnce) {
    auto folder = DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    Screenshots shots(folder->path() / "shots" / "run", 2);
    RgbaImage image;
    image.width = 2;
    image.height = 2;
    image.pixels.assign(16, 200);
    for (int frame : {2, 2, 120}) {
        const Checked<void> written = shots.write(image, frame);
        ASSERT_TRUE(written) << written.error();
    }
    ASSERT_EQ(shots.written().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(folder->path() / "shots" / "run" / "frame-000002.png"));
    EXPECT_EQ(shots.written().back().filename(), "frame-000120.png");

    // A folder that cannot be made is an error, not a silent loss.
    Screenshots blocked(shots.written().back() / "below-a-file", 0);
    const Checked<void> refused = blocked.write(image, 1);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error().find("cannot make the screenshot folder"), std::string::npos) << refused.error();
}

}  // namespace
