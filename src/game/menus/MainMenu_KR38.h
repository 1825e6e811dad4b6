#pragma once
// The main menu: Play (on to the mode selection), the developer's and the game's store pages, and
// leaving the game through a yes/no confirmation. Every button reports its event through the
// analytics facade and clicks on this object's audio source. Time runs again here: a level that
// ended with time stopped loads the menu without restoring it.

#include <string>

#include "platform/core/ComponentKit.h"

namespace ironshift {

class MainMenu_KR38 : public iron::Component {
public:
    iron::ObjectRef dialogexit;  // the exit confirmation with its yes and no buttons
    iron::ObjectRef play;        // the play button
    iron::ObjectRef feedback;    // the button that opens the game's store page
    iron::ObjectRef exitbt;      // the exit button
    iron::ObjectRef miniadicon;  // the menu's small ad icon
    iron::AudioClip buttonSound;

    // Lets time run before anything on the menu starts.
    void onLoad();
    // The back key (Escape, a phone's back key) opens the exit confirmation, and closes it again
    // when it is open.
    void onFrame();

    void Play();
    void MoreApps();
    void FeedBack();
    // Opens the exit confirmation; the developer's-page button stays.
    void Exit();
    // Quits the game.
    void ButtonYes();
    // Closes the exit confirmation.
    void ButtonNo();

    static void describe(iron::TypeBuilder<MainMenu_KR38>& t);

private:
    void record(const std::string& label);
    void click();
    // The menu objects that give way to the exit confirmation.
    void showMenu(bool shown);
};

}  // namespace ironshift
