// The player's health on the level's HUD: the one health every form shares, on its bar from the
// mission's Start, lit for a moment by each hit, hidden behind the dialogs with the timer, and
// drawn opaque with high-contrast labels on. (Its place beside the other controls is checked with
// them in HudLayoutTest.)
#include "LevelHud.h"
#include "game/combat/DamageManager.h"
#include "game/combat/HealthBar.h"
#include "game/combat/PlayerHealth.h"
#include "platform/settings/PlayerSettings.h"

namespace uitest {
namespace {

using ironshift::DamageManager;
using ironshift::HealthBar;

class HealthBarTest : public LevelHudTest {
protected:
    const Image& fill() { return *at("/Canvas/PlayerHealthBar/Bar/Track/Fill")->getComponent<Image>(); }
    const Image& track() { return *at("/Canvas/PlayerHealthBar/Bar/Track")->getComponent<Image>(); }
    HealthBar& bar() { return *at("/Canvas/PlayerHealthBar")->getComponent<HealthBar>(); }
    void hit(const char* form, int points) {
        ASSERT_TRUE(call(*at(form)->getComponent<DamageManager>(), "ApplyDamage", points));
    }
};

TEST_F(HealthBarTest, TheBarShowsTheSharedHealthOfEveryFormAndFlashesOnAHit) {
    ASSERT_TRUE(at("/Canvas/PlayerHealthBar/Bar")->activeInHierarchy()) << "shown from the mission's Start";
    EXPECT_FLOAT_EQ(fill().fillAmount, 1.0f);
    EXPECT_FALSE(bar().flashing());

    hit("/robot", DamageManager::kPlayerPoints / 4);
    frames(2);
    EXPECT_FLOAT_EQ(fill().fillAmount, 0.75f);
    EXPECT_TRUE(bar().flashing());
    const glm::vec4 lit = track().color;
    seconds(0.5);
    EXPECT_FALSE(bar().flashing()) << "the flash is brief";
    EXPECT_NE(track().color, lit);

    // The car takes over with the robot's points, and a hit on it is shown on the same bar.
    ASSERT_TRUE(at("/Canvas/GameControls/CarButton")->getComponent<Button>()->press());
    seconds(4.0);
    ASSERT_TRUE(at("/car")->activeInHierarchy());
    EXPECT_FLOAT_EQ(fill().fillAmount, 0.75f);
    hit("/car", DamageManager::kPlayerPoints / 2);
    frames(2);
    EXPECT_FLOAT_EQ(fill().fillAmount, 0.25f);
    EXPECT_TRUE(bar().flashing());

    // Points past zero leave the bar empty, not negative.
    hit("/car", DamageManager::kPlayerPoints);
    frames(2);
    EXPECT_FLOAT_EQ(fill().fillAmount, 0.0f);
}

TEST_F(HealthBarTest, TheBarGoesWithTheTimerAndFollowsHighContrast) {
    const glm::vec4 usual = track().color;
    EXPECT_LT(usual.a, 1.0f);
    PlayerSettings::find(world)->set(setting::kHighContrast, 1);
    frames(2);
    EXPECT_FLOAT_EQ(track().color.a, 1.0f) << "an opaque track in high contrast";
    EXPECT_FLOAT_EQ(fill().color.a, 1.0f);

    ASSERT_TRUE(at("/Canvas/btn_Paused")->getComponent<Button>()->press());
    frames(2);
    ASSERT_TRUE(at("/Canvas/paused")->activeInHierarchy());
    EXPECT_FALSE(at("/Canvas/PlayerHealthBar/Bar")->activeInHierarchy()) << "hidden with the timer behind the pause dialog";
    ASSERT_TRUE(at("/Canvas/paused/ResumeButton")->getComponent<Button>()->press());
    frames(2);
    EXPECT_TRUE(at("/Canvas/PlayerHealthBar/Bar")->activeInHierarchy());
}

}  // namespace
}  // namespace uitest
