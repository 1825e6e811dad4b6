/*
 * Runs the main menu's buttons and switches between the menu and its exit confirmation. Each
 * button handler reports its event through record and plays the click, then or before that does
 * its own work. Exit and ButtonNo are a pair: one opens the confirmation and hides the menu
 * objects, the other undoes both. The back key calls the same two handlers, so it leaves the same
 * events and sounds as the buttons.
 */
#include "game/menus/MainMenu_KR38.h"

#include "game/services/AGameUtils.h"
#include "game/services/CustomAnalytics.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"

namespace ironshift {

void MainMenu_KR38::onLoad() { world().time().timeScale = 1.0f; }

void MainMenu_KR38::onFrame() {
    if (!world().input().backPressed()) return;
    // The dialog's own active state is the record of whether it is open; no separate flag has to
    // be kept in step with it.
    if (dialogexit->activeSelf()) ButtonNo();
    else Exit();
}

void MainMenu_KR38::record(const std::string& label) { CustomAnalytics::logLevelStarted(world(), label, ""); }

void MainMenu_KR38::click() { getComponent<iron::AudioSource>()->playOneShot(buttonSound); }

// Exit passes false and ButtonNo true, so after either handler these four objects are in the
// opposite state to the dialog.
void MainMenu_KR38::showMenu(bool shown) {
    play->setActive(shown);
    feedback->setActive(shown);
    exitbt->setActive(shown);
    miniadicon->setActive(shown);
}

void MainMenu_KR38::Play() {
    record("Play ");
    click();
    // The menu has build index 1, so this loads index 2, the mode selection; a scene inserted
    // between them would change where Play leads.
    world().loadScene(world().activeSceneIndex() + 1);
}

void MainMenu_KR38::MoreApps() {
    record("More ");
    AGameUtils::moreAppsLink(world());
    click();
}

void MainMenu_KR38::FeedBack() {
    record("Rate ");
    AGameUtils::rateUsLink(world());
    click();
}

void MainMenu_KR38::Exit() {
    record("Exit ");
    click();
    dialogexit->setActive(true);
    showMenu(false);
}

void MainMenu_KR38::ButtonYes() {
    record("Exit_Yes ");
    click();
    // The app ends after this frame and closes the settings store; every write has been kept.
    world().requestQuit();
}

void MainMenu_KR38::ButtonNo() {
    record("Exit_No ");
    click();
    dialogexit->setActive(false);
    showMenu(true);
}

void MainMenu_KR38::describe(iron::TypeBuilder<MainMenu_KR38>& t) {
    using C = MainMenu_KR38;
    t.name("MainMenu_KR38")
        .field("dialogexit", &C::dialogexit)
        .field("play", &C::play)
        .field("feedback", &C::feedback)
        .field("exitbt", &C::exitbt)
        .field("miniadicon", &C::miniadicon)
        .field("buttonSound", &C::buttonSound)
        .method("Play", &C::Play)
        .method("MoreApps", &C::MoreApps)
        .method("FeedBack", &C::FeedBack)
        .method("Exit", &C::Exit)
        .method("ButtonYes", &C::ButtonYes)
        .method("ButtonNo", &C::ButtonNo);
}

}  // namespace ironshift
