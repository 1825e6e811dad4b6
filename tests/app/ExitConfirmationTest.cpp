// The main menu's exit confirmation ends the run the way the program ends it: the frame loop
// stops after the yes, and shutting down leaves the settings store closed with every write of
// the session in the file.

#include <gtest/gtest.h>

#include <filesystem>

#include "game/GameTypes.h"
#include "platform/app/host/DataFolder.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/sdk/HouseAds.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"

namespace {

using namespace iron;
namespace fs = std::filesystem;

TEST(ExitConfirmation, YesQuitsWithTheStoreClosedAndEveryWriteKept) {
    Checked<DataFolder> folder = DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    WorldConfig config;
    config.registerGame = ironshift::registerGameTypes;
    config.dataDir = folder->path();
    config.assetDir = IRONSHIFT_ASSET_DIR;
    {
        WorldBuilder built(config);
        World& world = built.world();
        const auto press = [&](const std::string& path) {
            ASSERT_TRUE(world.findByPath(path)) << path;
            EXPECT_TRUE(world.findByPath(path)->getComponent<Button>()->press()) << path;
            built.runFrames(2);
        };
        built.settings()->setInt("Tank1", 4);
        ASSERT_TRUE(built.loadScene("MainMenu3"));
        built.runFrames(2);
        // A write the game makes itself: the mode, on the way to the mission list and back.
        press("/Canvas/play");
        press("/Canvas/Modes/Mode4");
        press("/Canvas/btns/BackButton");
        press("/Canvas/BackButton");
        ASSERT_EQ(world.activeSceneName(), "MainMenu3");

        press("/Canvas/exitbt");
        // The confirmation carries a native ad, which goes with it.
        ASSERT_EQ(built.houseAds()->nativeAds().size(), 1u);
        EXPECT_EQ(built.houseAds()->nativeAds()[0].object, world.findByPath("/Canvas/dialogexit/NativeAd"));
        press("/Canvas/dialogexit/ButtonNo");
        EXPECT_TRUE(built.houseAds()->nativeAds().empty());
        EXPECT_FALSE(built.stopRequested()) << "no keeps the game running";
        press("/Canvas/exitbt");
        ASSERT_TRUE(world.findByPath("/Canvas/dialogexit/ButtonYes")->getComponent<Button>()->press());
        EXPECT_EQ(built.runFrames(600), 0) << "the loop ends at the yes";
        EXPECT_TRUE(built.stopRequested());
        built.shutdown();
        EXPECT_FALSE(fs::exists(folder->path() / "settings.db-wal")) << "closed: the log is checkpointed and removed";
    }

    Log log;
    const std::shared_ptr<SettingsStore> reopened = SettingsStore::open(folder->path(), log);
    EXPECT_EQ(reopened->getInt("Tank1"), 4);
    EXPECT_EQ(reopened->getInt("LevelNum"), 3);
    EXPECT_EQ(reopened->getInt("LevelOpen"), 1) << "the level selection's normalisation";
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
