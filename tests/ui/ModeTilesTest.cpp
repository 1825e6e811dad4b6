// The mode selection's tiles: each shows a picture of its environment that the game drew, and its
// label reads at a contrast of at least 4.5:1 over any picture beneath it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scene/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/Contrast.h"
#include "support/HeadlessGameTest.h"

namespace uitest {
namespace {

using namespace iron;

using testsupport::contrast;

class ModeTilesTest : public testsupport::HeadlessGameTest {};

TEST_F(ModeTilesTest, EachTileShowsItsEnvironmentUnderALabelThatReads) {
    auto loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
    ASSERT_TRUE(loader->loadBuildOrder(world.log()));
    world.setSceneSource(loader);
    ASSERT_TRUE(world.loadSceneNow("ModeSelection"));
    frames(1);
    const char* const labels[] = {"Day", "Dusk", "Night", "Snow"};
    for (int i = 0; i < 4; ++i) {
        const std::string path = "/Canvas/Modes/Mode" + std::to_string(i + 1);
        const ObjectRef tile = world.findByPath(path);
        ASSERT_TRUE(tile) << path;
        const std::string picture = tile->getComponent<Image>()->sprite.name;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(IRONSHIFT_ASSET_DIR) / "sprites" / (picture + ".png"))) << path;
        const ObjectRef label = tile->transform().find("Label");
        ASSERT_TRUE(label) << path;
        const Text& text = *label->getComponent<Text>();
        EXPECT_EQ(text.text, labels[i]);
        // The label's strip is see-through: over the brightest and the darkest picture.
        const glm::vec4 strip = label->getComponent<Image>()->color;
        for (const glm::vec3 under : {glm::vec3(1.0f), glm::vec3(0.0f)}) {
            const glm::vec3 behind = glm::mix(under, glm::vec3(strip), strip.a);
            EXPECT_GE(contrast(glm::vec3(text.color), behind), 4.5f) << path << " over " << under.r;
        }
    }
}

}  // namespace
}  // namespace uitest
