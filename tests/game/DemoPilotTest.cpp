// The demo pilot in the shipped level scene: it starts the mission, turns the current form
// towards the nearest target and walks it there, and a real player's key or touch takes over
// for good.
#include "GameFixture.h"

#include <limits>

#include "game/demo/DemoPilot.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "game/state/GlobalScripts.h"
#include "platform/core/MathConventions.h"
#include "platform/scene/SceneLoader.h"

namespace gametest {

class DemoPilotTest : public GameTest {
protected:
    DemoPilotTest() {
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
    }
    void startLevel(int index) {
        ironshift::GlobalScripts::CurrLevelIndex = index;
        ASSERT_TRUE(world.loadSceneNow("The City 1")) << world.log().errors().back();
        pilot = std::make_shared<ironshift::DemoPilot>();
        world.addSystem(pilot);
        frames();  // the start handlers: the robot becomes the current form
    }
    const SceneObject& form() {
        const ObjectRef controls = world.findWithTag("controls");
        return *controls->getComponent<ironshift::RoboTransformControler_KR38>()->getcurrent_objplayer();
    }
    // Degrees between the form's heading and the bearing of the nearest traffic car, and its distance.
    std::pair<float, float> nearestCar() {
        const glm::vec3 at = form().transform().position();
        float best = std::numeric_limits<float>::max(), off = 180.0f;
        for (const ObjectRef& car : world.findAllWithTag("TrafficCar")) {
            glm::vec3 to = car->transform().position() - at;
            to.y = 0;
            if (glm::length(to) >= best) continue;
            best = glm::length(to);
            const glm::vec3 f = form().transform().forward();
            off = std::abs(deltaAngle(glm::degrees(std::atan2(f.x, f.z)), glm::degrees(std::atan2(to.x, to.z))));
        }
        return {off, best};
    }

    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
    std::shared_ptr<ironshift::DemoPilot> pilot;
};

TEST_F(DemoPilotTest, StartsTheMissionThenTurnsTowardsTheNearestCarAndCloses) {
    startLevel(0);
    pilot->fireCone = -1.0f;  // holds its fire, so the cars it follows stay on the road
    // Close in on foot: the level's traffic passes within the usual stand-off of the start.
    pilot->standOff = 10.0f;
    const glm::vec3 start = form().transform().position();
    seconds(6.0);
    EXPECT_FALSE(world.findByPath("/Canvas/DialogMission")->activeInHierarchy()) << "started, or never in the way";
    // The cars drive on, so the pilot keeps turning after them: most of the time it is lined up.
    int linedUp = 0;
    for (int i = 0; i < 20; ++i) {
        seconds(0.25);
        linedUp += nearestCar().first < 30.0f || nearestCar().second < pilot->standOff;
    }
    EXPECT_GE(linedUp, 14);
    EXPECT_GT(glm::distance(form().transform().position(), start), 3.0f) << "it walked";
    EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
}

TEST_F(DemoPilotTest, AnAdOverTheButtonIsClosedWithItsOwnCloseButtonBeforeTheButtonIsPressed) {
    startLevel(0);
    ads->showInterstitial(0);  // covers the whole screen, the mission dialog's start button too
    const ObjectRef mission = world.findByPath("/Canvas/DialogMission");
    ASSERT_TRUE(mission->activeInHierarchy());
    // The pilot waits a moment on each new screen, then meets the ad first.
    for (int i = 0; i < 5 * 60 && ads->interstitial(); ++i) {
        frames();
        EXPECT_TRUE(mission->activeInHierarchy()) << "nothing behind the ad is pressed while it is up";
    }
    EXPECT_FALSE(ads->interstitial()) << "the pilot closed the ad";
    EXPECT_EQ(pilot->adsClosed(), 1);
    EXPECT_EQ(pilot->presses(), 0);
    seconds(3.0);
    EXPECT_FALSE(mission->activeInHierarchy()) << "then it started the mission";
    EXPECT_EQ(pilot->adsClosed(), 1);
}

TEST_F(DemoPilotTest, AKeyOrATouchHandsControlBackForGood) {
    const struct {
        const char* what;
        std::function<void(InputState&)> act;
    } takeovers[] = {
        {"key", [](InputState& in) { in.queueKeyDown(Key::W); }},
        {"touch",
         [](InputState& in) {
             in.queueTouch({.id = 3, .position = {400, 300}, .phase = Touch::Phase::Began});
         }},
    };
    for (const auto& t : takeovers) {
        SCOPED_TRACE(t.what);
        startLevel(0);
        seconds(3.0);
        ASSERT_TRUE(pilot->inControl());
        t.act(world.input());
        frames(2);
        world.input().releaseAll();
        EXPECT_FALSE(pilot->inControl());
        const int presses = pilot->presses(), shots = pilot->shots();
        const glm::vec3 at = form().transform().position();
        seconds(3.0);
        EXPECT_EQ(pilot->presses(), presses);
        EXPECT_EQ(pilot->shots(), shots);
        EXPECT_LT(glm::distance(form().transform().position(), at), 0.5f) << "the stick was let go";
        EXPECT_TRUE(logHas("Demo: the player has taken over"));
    }
}

}  // namespace gametest
