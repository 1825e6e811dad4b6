#pragma once
// One plain setting's facts in one place: its stored key, what the settings screen calls it,
// the page it stands on, how it is changed there (its widget), its range, step, unit and
// default. The table of them (`settingRows()`) is in the screen's order, page by page; the
// player's settings read, mend and store by it, and the settings screen builds its pages from it.

#include <string>
#include <string_view>
#include <vector>

namespace iron {

// The settings screen's pages, in the order of its tabs.
enum class SettingsPage { Sound, Picture, Controls, Accessibility };
inline constexpr int kSettingsPages = 4;
std::string_view settingsPageName(SettingsPage page);

// How a row changes its setting.
enum class SettingWidget {
    Slider,  // - and + by `step`, a bar to drag; a stored value out of range is clamped
    Choice,  // one of `choices`, stepped through in their order; out of range: the default
    Toggle,  // Off / On; out of range: the default
};

// A choice's value and what the screen shows for it.
struct SettingChoice {
    int value = 0;
    std::string_view name;
};

struct SettingRow {
    std::string_view key;    // the settings store's key; never changed, so saved files load
    std::string_view label;  // "Master volume"
    SettingsPage page = SettingsPage::Sound;
    SettingWidget widget = SettingWidget::Toggle;
    int min = 0;
    int max = 1;
    int fallback = 0;             // the default
    int step = 1;                 // a slider's - and +
    std::string_view unit;        // shown after a slider's value ("%"); empty: none
    std::vector<SettingChoice> choices;  // a choice's values in the order Left and Right step

    // Out-of-range values are moved to the nearest end of the range (a volume of 250 is 100);
    // otherwise they fall back to the default (an unknown quality is automatic).
    bool clamps() const { return widget == SettingWidget::Slider; }
    // What the row shows for `value`: "90", "150 %", "Off", "Right", "High".
    std::string valueText(int value) const;
    // The values in stepping order: a choice's, or every value of the range.
    std::vector<int> steps() const;
};

// Every plain setting (the controls' keys come on top: "key_<id>", "pad_<id>").
const std::vector<SettingRow>& settingRows();
// The row of `key`; null when there is none.
const SettingRow* findSettingRow(std::string_view key);

}  // namespace iron
