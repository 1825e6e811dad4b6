#pragma once
// The settings screen's rows, written in the manner of an immediate-mode UI on the game's retained
// widgets: the screen walks its rows every pass, one call a row, and each call lays its row out by
// a cursor at the size the screen has now and says whether the player changed its value:
//
//     int v = settings.get(row.key);
//     if (ui.setting(row, v, settings.valueText(row.key, v))) settings.set(row.key, v);
//
// A row's widgets are made on its first call and placed again on every later one, so the same
// call lays the row out at every window size and interface scale; what a finger did on them
// (a press, a drag) is kept until the row's next call reads it.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/ComponentKit.h"

namespace iron {
struct SettingRow;
}

namespace ironshift {

class SettingsRowUi {
public:
    // What the player did on a row since its last call.
    struct Changed {
        bool changed = false;
        bool dragged = false;  // by the slider's bar (else by - or +, or a press on the choice)
        explicit operator bool() const { return changed; }
    };
    // Which of a control's two buttons was pressed.
    enum class Pressed { None, Key, Button };

    // Called when a finger or the mouse uses a row's widget, with the row's name: the screen
    // focuses the row and walks its rows again at once, so the change shows in the same frame.
    std::function<void(const std::string& key)> onTouched;

    // Starts a walk down `page`, `width` layout units wide, at `pixels` screen pixels a unit.
    void begin(iron::World& world, iron::ObjectRef page, float width, float pixels);
    // A plain setting's row, drawn as its row's widget says, showing `value` as `shown`; true when
    // the player changed `value` on it.
    Changed setting(const iron::SettingRow& entry, int& value, const std::string& shown);
    // A control's row: its key and, where `buttonText` is given, its gamepad button; `selected`
    // is the column (0 key, 1 button) that stands out, or -1.
    Pressed control(std::string_view id, std::string_view label, const std::string& keyText,
                    const std::optional<std::string>& buttonText, int selected);
    // The control rows' column headings ("Keyboard", "Gamepad") over their columns.
    void headings(std::string_view name, std::string_view keys, std::string_view buttons);
    // A row of wrapped text (the touch help); returns it, so the screen can hide it.
    iron::ObjectRef text(std::string_view name, std::string_view text);
    // A row with one button in its middle; true when it was pressed.
    bool button(std::string_view name, std::string_view text);

    // The row made for `key` (its name under the page); null before its first call.
    iron::ObjectRef rowOf(const std::string& key) const;
    // Whether the last call made its row (the screen adds it to its focus order then).
    bool made() const { return made_; }

    // Sizes in layout units at the walk's scale: a finger's 48 px and an 8 px gap.
    float controlHeight() const;
    float gap() const;

private:
    struct RowState {
        iron::ObjectRef row;
        int steps = 0;                 // - and + presses not read yet
        std::optional<float> dragged;  // the bar's value, dragged since the last read
        bool pressed = false;          // the choice's or the single button's press
        Pressed control = Pressed::None;
    };
    // The row of `key`, made by `make` on its first call, placed at the cursor `height` tall.
    RowState& row(const std::string& key, float height, const std::function<void(iron::ObjectRef)>& make);
    // Where the label ends and the controls start, for a row `width` wide.
    float labelWidth() const;
    void touched(const std::string& key);

    iron::World* world_ = nullptr;
    iron::ObjectRef page_;
    float width_ = 0.0f;   // a row's width
    float pixels_ = 1.0f;
    float cursor_ = 0.0f;  // the next row's top
    std::string prefix_;   // the page's name: rows of the same name on two pages are two rows
    bool made_ = false;
    std::map<std::string, RowState, std::less<>> rows_;
};

}  // namespace ironshift
