#pragma once
// The settings screen: four pages (Sound, Picture, Controls, Accessibility) of the player's
// settings, each change stored and applied at once. It builds its own widgets under its object
// when first shown. Touch and mouse press its buttons and drag its sliders; the keyboard and a
// gamepad move a visible focus (arrows / d-pad), change the focused setting (left / right),
// press it (Enter, Space, A) and go back (Escape, B, a phone's back key).
//
// It lives in two places: the "Settings" scene reached from the main menu (Back loads
// `backScene`), and inside the level's canvas, opened from the pause dialog (Back hides it and
// shows `returnTo` again), so the paused level is never unloaded.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "game/settings/SettingsRowUi.h"
#include "platform/core/ComponentKit.h"

namespace iron {
class PlayerSettings;
}

namespace ironshift {

class SettingsScreen : public iron::Component {
public:
    std::string backScene;    // where Back goes; empty: hide this screen instead
    iron::ObjectRef returnTo;  // shown again when Back hides the screen (the pause dialog)
    iron::AudioClip buttonSound;

    // Shows the screen on its first page (in a level, over the pause dialog, which it hides).
    void Open();
    // Leaves the screen: back to the scene it came from, or hides it.
    void Back();
    void ShowPage(int page);  // 0 Sound, 1 Picture, 2 Controls, 3 Accessibility
    void ResetControls();
    // Puts the shown page's settings back to their defaults (the page's Reset button asks first).
    void ResetPage();

    void onEnable();
    void onFrame();
    static void describe(iron::TypeBuilder<SettingsScreen>& t);

    // What the screen shows as focused, and the page.
    int focus() const { return focus_; }
    int page() const { return page_; }
    const std::string& message() const { return message_; }
    // The interface scale shown on its row but not applied yet (the row still has the focus).
    std::optional<int> pendingScale() const { return pendingScale_; }

private:
    enum class Kind { Tab, Slider, Choice, Control, Button };
    struct Item {
        Kind kind = Kind::Button;
        std::string key;      // the setting or control id
        iron::ObjectRef row;  // what the focus frame surrounds
        int column = 0;       // a tab's page
    };
    enum class Capture { None, Key, Button };

    iron::PlayerSettings* settings();
    void build();
    // Walks every page's rows (see SettingsRowUi): lays them out at the screen's size now, shows
    // the values and applies what the player changed on them. `refresh()` asks for a walk, and
    // a walk asked for during one runs right after it.
    void refresh();
    void walk();
    void walkPage(int page, float width, float pixels);
    // The title, tabs, page, Back, message and Up / Down, by a cursor from the screen's size.
    void placeFrame(glm::vec2 size, float pixels);
    void touched(const std::string& key);
    int shownRows();
    void showScrollButtons();
    void scrollToFocus();
    std::vector<const Item*> focusOrder() const;
    void focusOn(const std::string& key);
    void moveFocus(int by);
    void change(int by);
    // `pad`: A pressed it, so a control's row waits for a gamepad button.
    void activate(bool pad = false);
    void askReset();
    void closeConfirm();
    // Shows `value` on the interface scale's row, applied when the row is left.
    void showScale(int value);
    void stepScale(int by);
    void cycle(const std::string& key);
    void setChoice(const std::string& key, int value);
    void applyScale();
    bool touchedOutside(const iron::ObjectRef& row);
    void startCapture(const std::string& id, Capture what);
    void readCapture();
    void readInput();
    void click();
    void setMessage(std::string text);

    SettingsRowUi rows_;
    std::vector<Item> items_;  // every page's rows (and Reset to defaults), page by page
    std::vector<Item> tabs_;
    Item backItem_;
    std::vector<iron::ObjectRef> pages_;
    int controlColumn_ = 0;
    iron::ObjectRef messageText_;
    iron::ObjectRef confirm_;  // "Reset to defaults?" over the screen
    std::optional<int> pendingScale_;
    iron::ObjectRef rowsUp_, rowsDown_;
    iron::ObjectRef touchHelp_;  // the touch controls, on the Controls page
    std::pair<int, int> scrolledFor_{-1, -1};  // the page and focus the view last followed
    int page_ = 0;
    int focus_ = 0;
    bool built_ = false;
    bool walking_ = false;
    bool walkAgain_ = false;
    Capture capture_ = Capture::None;
    std::string captureId_;
    std::string message_;
    int captureFrame_ = -1;
    int answeredAt_ = -10;  // the frame the question was last answered
    int frame_ = 0;
};

}  // namespace ironshift
