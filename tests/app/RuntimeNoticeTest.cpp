// A save that cannot be kept is said on screen once, through the world's notice board.

#include <gtest/gtest.h>

#include "platform/app/run/WorldBuilder.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/NoticeBoard.h"

namespace apptest {
namespace {

TEST(RuntimeNotice, ASaveThatCannotBeKeptIsShownOnceOnTheNoticeBoard) {
    iron::WorldConfig config;
    config.assetDir = IRONSHIFT_ASSET_DIR;
    config.dataDir = "/proc";  // a folder where no file can be made
    iron::WorldBuilder runtime(config);
    EXPECT_TRUE(runtime.logFile().empty()) << "no log file was written, so none is named";

    auto& store = runtime.world().services().get<iron::SettingsStore>();
    store.setInt("Tank1", 2);
    store.setInt("Tank2", 3);
    EXPECT_EQ(store.getInt("Tank1"), 2);
    const auto shown = iron::NoticeBoard::of(runtime.world()).shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Progress could not be saved: the save folder cannot be written. Retrying with the next change.");
}

}  // namespace
}  // namespace apptest
