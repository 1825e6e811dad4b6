// The mission cards and level entries show their mission in a picture the game drew: an open
// entry loses its "Locked" strip but keeps its picture, with its name above it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGameTest.h"

namespace {

using namespace iron;

// Loads the shipped mission screens headlessly and checks their entries' pictures, locks and name
// alignment. The fixture gives the world a scene loader over the real asset folder, so the test
// reads objects as the scenes build them. Progress goes into the store first, then each screen is
// loaded by name and given two frames before it is read.
class MissionCardsTest : public testsupport::HeadlessGameTest {
protected:
    MissionCardsTest() {
        // An ASSERT_ macro returns from its function, which a constructor does not allow, so a
        // failure here is recorded and the test goes on.
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
    }
    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

TEST_F(MissionCardsTest, OpenAndLockedEntriesKeepTheirMissionsPicture) {
    store->setInt("Tank1", 3);  // three levels open in each list
    store->setInt("Tank2", 3);
    const struct {
        const char* scene;
        const char* picture;
    } lists[] = {{"MissionOneLevels", "mission_one"}, {"MissionTwoLevels", "mission_two"}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.scene);
        ASSERT_TRUE(world.loadSceneNow(list.scene));
        frames(2);
        for (int i = 1; i <= 5; ++i) {
            const ObjectRef entry = world.findByPath("/Canvas/Levels/Level" + std::to_string(i));
            ASSERT_TRUE(entry) << i;
            const ObjectRef picture = entry->transform().find("Picture"), lock = entry->transform().find("Lock");
            ASSERT_TRUE(picture && lock) << i;
            const std::string sprite = picture->getComponent<Image>()->sprite.name;
            EXPECT_EQ(sprite, list.picture);
            // The name alone would match with no image behind it: "mission_one" must exist as
            // sprites/mission_one.png.
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(IRONSHIFT_ASSET_DIR) / "sprites" / (sprite + ".png")));
            EXPECT_TRUE(picture->activeInHierarchy()) << i;
            const bool open = entry->getComponent<Button>()->interactable;
            // Compares the strip with the button instead of counting open entries, so the two must
            // agree on all five.
            EXPECT_EQ(lock->activeSelf(), !open) << i;
            EXPECT_EQ(entry->getComponent<Text>()->alignment, TextAlignment::UpperCenter) << i << ": the name stays above the picture";
        }
    }
    ASSERT_TRUE(world.loadSceneNow("LevelSelection"));
    frames(2);
    for (const char* card : {"Mission1", "Mission2"}) {
        const ObjectRef picture = world.findByPath(std::string("/Canvas/scroll/") + card + "/Picture");
        ASSERT_TRUE(picture) << card;
        EXPECT_TRUE(picture->activeInHierarchy()) << card;
    }
}

}  // namespace
