// The live city behind the menus, in the shipped screens: the camera keeps circling the robot
// (also while a dialog stops game time), the robot stays clear of every button, the city stands
// without its traffic, trucks and shadows, and the game's random source is left as it was.
#include <gtest/gtest.h>

#include "game/menus/MenuBackdrop.h"
#include "platform/render/Camera.h"
#include "platform/render/Lighting.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"
#include "support/HeadlessGameTest.h"

namespace {

using namespace iron;
using ironshift::MenuBackdrop;

class MenuBackdropTest : public testsupport::HeadlessGameTest, public testing::WithParamInterface<const char*> {
protected:
    MenuBackdropTest() {
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
    }
    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

TEST_P(MenuBackdropTest, TheCameraCirclesTheRobotWhichStandsClearOfEveryButton) {
    ASSERT_TRUE(world.loadSceneNow(GetParam()));
    frames(1);
    const ObjectRef backdrop = world.findByPath("/Backdrop");
    ASSERT_TRUE(backdrop);
    const MenuBackdrop& view = *backdrop->getComponent<MenuBackdrop>();
    const ObjectRef camera = world.findWithTag("MainCamera");
    const glm::vec3 robot = view.robot->transform().position();
    EXPECT_NEAR(glm::distance(robot, view.focus), 0.0f, 1e-3f);

    glm::vec3 before = camera->transform().position();
    for (int step = 0; step < 6; ++step) {
        frames(60);
        if (step == 3) world.time().timeScale = 0.0f;  // a dialog stops the game, not the view
        const glm::vec3 now = camera->transform().position();
        EXPECT_GT(glm::distance(now, before), 0.05f) << "second " << step;
        EXPECT_NEAR(glm::distance(glm::vec2(now.x, now.z), glm::vec2(robot.x, robot.z)), view.radius, 0.01f);
        before = now;
        for (const glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(800, 480)}) {
            Camera& c = *camera->getComponent<Camera>();
            c.pixelSize = screen;
            // The robot's feet, chest and head, from the bottom left; widgets are placed from the top left.
            for (const float up : {0.4f, 2.5f, 4.2f}) {
                const glm::vec3 p = c.worldToScreen(robot + glm::vec3(0.0f, up, 0.0f));
                ASSERT_GT(p.z, 0.0f) << "the robot is in front of the camera";
                const glm::vec2 at{p.x, screen.y - p.y};
                EXPECT_TRUE(UiRect({0, 0}, screen).contains(at)) << "second " << step;
                for (const UiElement& e : layoutUi(world, screen)) {
                    if (!e.object->getComponent<Button>()) continue;
                    EXPECT_FALSE(e.rect.contains(at)) << e.object->name() << " covers the robot " << up << " m up at " << screen.x << "x" << screen.y;
                }
            }
        }
    }
    world.time().timeScale = 1.0f;
}

TEST_P(MenuBackdropTest, TheCityStandsStillAndTheGamesRandomSourceIsUntouched) {
    constexpr std::uint64_t kSeed = 1234;
    Random fresh(kSeed);
    world.random().seed(kSeed);
    ASSERT_TRUE(world.loadSceneNow(GetParam()));
    frames(120);
    for (const char* tag : {"TrafficCar", "tank"}) {
        for (const ObjectRef& o : world.findAllWithTag(tag)) EXPECT_FALSE(o->activeInHierarchy()) << tag;
    }
    const ObjectRef backdrop = world.findByPath("/Backdrop");
    ASSERT_TRUE(backdrop);
    const Ref<DirectionalLight> sun = backdrop->getComponentInChildren<DirectionalLight>();
    ASSERT_TRUE(sun);
    EXPECT_FALSE(sun->shadows);
    EXPECT_EQ(world.random().below(1u << 30), fresh.below(1u << 30));
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuBackdropTest,
                         testing::Values("MainMenu3", "ModeSelection", "LevelSelection", "MissionOneLevels", "MissionTwoLevels"));

}  // namespace
