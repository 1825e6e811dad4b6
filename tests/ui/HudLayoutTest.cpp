// The level scene's canvas laid out at a desktop window and a small phone, at the usual interface
// scale and the largest: every counter, button and the minimap on screen, apart from each other,
// and their labels large enough to read and inside their rects.
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelHud.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"

namespace uitest {
namespace {

// Smallest text a player reads comfortably on a phone, in pixels.
constexpr float kSmallestText = 12.0f;

// Labels too small to read, or whose words would spill out of their rect. Widths are estimated a
// little wider than the game's font draws them (0.6 of the size per letter), lines 1.15 sizes tall.
std::vector<std::string> unreadable(const std::vector<UiElement>& elements) {
    std::vector<std::string> out;
    const MeasureText wide = [](std::string_view s, float size) { return 0.6f * size * static_cast<float>(s.size()); };
    for (const UiElement& e : elements) {
        const Ref<Text> t = e.object->getComponent<Text>();
        if (!t || t->text.empty()) continue;
        const float pixels = static_cast<float>(t->fontSize) * e.scale;
        if (pixels < kSmallestText) out.push_back(pathOf(e.object) + " is " + std::to_string(pixels) + " px");
        const TextBlock block = layoutText(parseRichText(t->text, pixels, t->richText), e.rect.size, t->alignment, t->wrap, wide);
        if (block.size.x > e.rect.size.x + 0.5f || block.size.y * 1.15f > e.rect.size.y + 0.5f) {
            out.push_back(pathOf(e.object) + " \"" + t->text + "\" does not fit");
        }
    }
    return out;
}

std::vector<std::string> names(const std::vector<UiElement>& elements) {
    std::vector<std::string> out;
    for (const UiElement& e : elements) out.push_back(pathOf(e.object));
    return out;
}

class HudLayoutTest : public LevelHudTest, public testing::WithParamInterface<int> {
protected:
    HudLayoutTest() {
        PlayerSettings::find(world)->set(setting::kUiScale, GetParam());
        frames(1);
    }
    void expectClean(const std::vector<UiElement>& elements, glm::vec2 screen) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        for (const std::string& s : overlaps(elements)) ADD_FAILURE() << s;
        for (const std::string& s : outside(elements, screen)) ADD_FAILURE() << s;
        for (const std::string& s : unreadable(elements)) ADD_FAILURE() << s;
    }
    void expectShows(const std::vector<UiElement>& elements, std::initializer_list<const char*> paths) {
        const std::vector<std::string> all = names(elements);
        for (const char* p : paths) EXPECT_TRUE(std::find(all.begin(), all.end(), p) != all.end()) << p << " is not shown";
    }
};

TEST_P(HudLayoutTest, OnFootEveryCounterButtonAndTheMinimapIsOnScreenApartAndReadable) {
    at("/Canvas/HUD/UnlockHeliplane_text")->setActive(true);  // the notice a locked form shows
    for (glm::vec2 screen : {kDesktop, kSmallPhone}) {
        const std::vector<UiElement> hud = shown(screen);
        expectShows(hud,
                    {"/Canvas/HUD/leveltext", "/Canvas/HUD/totalstatementtext", "/Canvas/HUD/TotalCarstext",
                     "/Canvas/HUD/TotalMonstertext", "/Canvas/HUD/UnlockHeliplane_text", "/Canvas/timebg/timeTM",
                     "/Canvas/btn_Paused", "/Canvas/zoomSprite/Minimap", "/Canvas/GameControls/FireButton",
                     "/Canvas/GameControls/FlyButton", "/Canvas/GameControls/RobotButton", "/Canvas/GameControls/PlaneButton",
                     "/Canvas/PlayerHealthBar/Bar/Label", "/Canvas/PlayerHealthBar/Bar/Track/Fill"});
        expectClean(hud, screen);
    }
    EXPECT_EQ(at("/Canvas/HUD/TotalCarstext")->getComponent<Text>()->text, "0/2") << "the counters are written";
}

TEST_P(HudLayoutTest, TheSticksAreaTakesNoButtonOnFoot) {
    // A finger on a button must not steer as well: the stick reads its area whatever lies there.
    const glm::vec4 area = at("/Canvas/playerjoystick")->getComponent<TouchJoystick>()->area;
    for (glm::vec2 screen : {kDesktop, kSmallPhone}) {
        const UiRect stick{glm::vec2(area.x, area.y) * screen, glm::vec2(area.z, area.w) * screen};
        for (const UiElement& e : shown(screen)) {
            if (e.object->getComponent<Button>() || e.object->getComponent<HoldButton>()) {
                EXPECT_FALSE(overlap(e.rect, stick)) << pathOf(e.object) << " at " << screen.x << "x" << screen.y;
            }
        }
    }
}

TEST_P(HudLayoutTest, OnWheelsAndInTheAirThePedalsAndLandButtonFitBesideTheRest) {
    ASSERT_TRUE(at("/Canvas/GameControls/CarButton")->getComponent<Button>()->press());
    seconds(3.2);
    for (glm::vec2 screen : {kDesktop, kSmallPhone}) {
        const std::vector<UiElement> hud = shown(screen);
        expectShows(hud, {"/Canvas/CarControls/Accelerate", "/Canvas/CarControls/Brake", "/Canvas/CarControls/Left",
                          "/Canvas/CarControls/Right", "/Canvas/GameControls/FireButton"});
        expectClean(hud, screen);
    }
    ASSERT_TRUE(at("/Canvas/GameControls/FlyButton")->getComponent<Button>()->press());
    seconds(2.1);
    for (glm::vec2 screen : {kDesktop, kSmallPhone}) {
        const std::vector<UiElement> hud = shown(screen);
        expectShows(hud, {"/Canvas/GameControls/LandButton", "/Canvas/GameControls/FireButton"});
        expectClean(hud, screen);
    }
}

// A left-handed player: the stick on the right, the fire buttons, pedals and form buttons mirrored
// to the left, and the layout as clean as the usual one at both sizes, on foot and on wheels.
TEST_P(HudLayoutTest, TheLeftHandedLayoutIsTheMirrorAndStaysClean) {
    PlayerSettings& settings = *PlayerSettings::find(world);
    settings.set(setting::kLeftHanded, 1);
    settings.set(setting::kStickSide, 1);
    frames(1);
    const glm::vec4 area = at("/Canvas/playerjoystick")->getComponent<TouchJoystick>()->area;
    EXPECT_NEAR(area.x, 0.6f, 1e-5f);
    for (glm::vec2 screen : {kDesktop, kSmallPhone}) {
        const std::vector<UiElement> hud = shown(screen);
        expectClean(hud, screen);
        const UiRect stick{glm::vec2(area.x, area.y) * screen, glm::vec2(area.z, area.w) * screen};
        for (const UiElement& e : hud) {
            if (pathOf(e.object) == "/Canvas/GameControls/FireButton") {
                EXPECT_LT(e.rect.max().x, screen.x / 2);
            }
            if (e.object->getComponent<Button>() || e.object->getComponent<HoldButton>()) {
                EXPECT_FALSE(overlap(e.rect, stick)) << pathOf(e.object) << " at " << screen.x << "x" << screen.y;
            }
        }
    }
    ASSERT_TRUE(at("/Canvas/GameControls/CarButton")->getComponent<Button>()->press());
    seconds(3.2);
    for (glm::vec2 screen : {kDesktop, kSmallPhone}) expectClean(shown(screen), screen);

    // The stick stays on the right: the buttons stay on the left, clear of it.
    settings.set(setting::kLeftHanded, 0);
    frames(1);
    EXPECT_EQ(at("/Canvas/GameControls/FireButton")->getComponent<RectTransform>()->anchorMin.x, 0.0f);
    // And back: the layout the scene authored.
    settings.set(setting::kStickSide, 0);
    frames(1);
    EXPECT_EQ(at("/Canvas/GameControls/FireButton")->getComponent<RectTransform>()->anchorMin.x, 1.0f);
}

TEST_P(HudLayoutTest, EveryDialogFitsTheScreenAndItsPanel) {
    for (const char* name : {"DirectionPanal", "DialogMission", "success", "failed", "timesup", "gameover", "paused",
                             "DiagetHealth", "GetMoreNitros"}) {
        SCOPED_TRACE(name);
        const ObjectRef dialog = at(std::string("/Canvas/") + name);
        ASSERT_TRUE(dialog);
        dialog->setActive(true);
        for (glm::vec2 screen : {kDesktop, kSmallPhone}) {
            const std::vector<UiElement> shownDialog = shown(screen, dialog);
            ASSERT_GE(shownDialog.size(), 3u) << "a panel, a title or text, and a button";
            expectClean(shownDialog, screen);
            // The counters and the minimap stay in view beside any dialog.
            for (const char* kept : {"/Canvas/HUD/CountersPanel", "/Canvas/zoomSprite"}) {
                EXPECT_FALSE(overlap(shownDialog.front().rect, shown(screen, at(kept)).front().rect))
                    << kept << " at " << screen.x << "x" << screen.y;
            }
        }
        dialog->setActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, HudLayoutTest, testing::Values(100, 125, 150),
                         [](const testing::TestParamInfo<int>& info) { return "At" + std::to_string(info.param); });

}  // namespace
}  // namespace uitest
