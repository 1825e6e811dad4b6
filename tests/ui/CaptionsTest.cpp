// Captions for what the level tells by sound: shown only while the player has them on, for a few
// seconds, and not over the HUD's other widgets.
#include <gtest/gtest.h>

#include "LevelHud.h"
#include "game/level/GameDialogs_KR38.h"
#include "platform/settings/PlayerSettings.h"

namespace uitest {
namespace {

class CaptionsTest : public LevelHudTest {
protected:
    std::string caption() {
        const ObjectRef c = at("/Canvas/Caption");
        return c->activeSelf() ? at("/Canvas/Caption/Words")->getComponent<Text>()->text : std::string("(none)");
    }
    ironshift::GameDialogs_KR38& dialogs() { return *at("/Main Camera")->getComponent<ironshift::GameDialogs_KR38>(); }
};

TEST_F(CaptionsTest, OffByDefaultAndNothingIsCaptioned) {
    dialogs().Dia_Failed();
    frames(2);
    EXPECT_EQ(caption(), "(none)");
}

TEST_F(CaptionsTest, TheLevelsEndIsCaptionedForAFewSecondsApartFromTheHud) {
    PlayerSettings::find(world)->set(setting::kCaptions, 1);
    frames(1);
    EXPECT_EQ(caption(), "(none)") << "nothing has happened yet";
    for (glm::vec2 screen : {kDesktop, kSmallPhone}) {
        SCOPED_TRACE(screen.x);
        // The caption's place stays clear of the HUD, so it can show at any moment.
        at("/Canvas/Caption")->setActive(true);
        const std::vector<UiElement> hud = shown(screen);
        at("/Canvas/Caption")->setActive(false);
        for (const std::string& s : overlaps(hud)) {
            if (s.find("Caption") != std::string::npos) ADD_FAILURE() << s;
        }
    }
    dialogs().Dia_Failed();
    frames(1);
    EXPECT_EQ(caption(), "[Sting] Level lost");
    frames(60 * 3 + 2);  // real seconds: the dialog has stopped game time
    EXPECT_EQ(caption(), "(none)");
}

}  // namespace
}  // namespace uitest
