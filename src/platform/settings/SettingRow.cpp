/*
 * Holds the table that describes each plain setting, and turns a row's integer into screen text or
 * a list of values to step through. PlayerSettings loops over the same table to load, clamp and
 * look up values, so a new row is picked up there without further code. Rows are matched by key in
 * the store but by position in memory, which is why the table must stay fixed while the program
 * runs.
 */
#include "platform/settings/SettingRow.h"

#include <algorithm>

#include "platform/settings/PlayerSettings.h"

namespace iron {

std::string_view settingsPageName(SettingsPage page) {
    static constexpr std::string_view names[] = {"Sound", "Picture", "Controls", "Accessibility"};
    // The clamp keeps the index inside the array for a page value cast from a stray integer;
    // names[] must follow the enum's order.
    return names[std::clamp(static_cast<int>(page), 0, kSettingsPages - 1)];
}

std::string SettingRow::valueText(int value) const {
    switch (widget) {
        case SettingWidget::Slider:
            // The unit is set off by a space: 150 with "%" gives "150 %", while a volume of 90 has
            // no unit and gives "90".
            return std::to_string(value) + (unit.empty() ? "" : " " + std::string(unit));
        case SettingWidget::Choice:
            for (const SettingChoice& c : choices) {
                if (c.value == value) return std::string(c.name);
            }
            // A value that no choice names is shown as its bare number.
            return std::to_string(value);
        case SettingWidget::Toggle:
            break;
    }
    return value == 0 ? "Off" : "On";
}

// Choices come first in their own order, then any value of the range they do not name. A toggle
// has no choices and gives 0, 1; a slider gives each integer, not just multiples of its step, so
// ui_scale yields 100 to 150 one by one.
std::vector<int> SettingRow::steps() const {
    std::vector<int> values;
    for (const SettingChoice& c : choices) values.push_back(c.value);
    for (int v = min; v <= max; ++v) {
        if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
    }
    return values;
}

// Each row names only what differs from a plain Off / On toggle; the rest keep their defaults,
// which GCC would otherwise flag for every row.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
const std::vector<SettingRow>& settingRows() {
    using namespace setting;
    using P = SettingsPage;
    using W = SettingWidget;
    // Built once on the first call and never changed, so references and row pointers stay valid.
    // Fields left out take min 0 and max 1, so a choice with more than two values must set max
    // too, as quality does with 3.
    static const std::vector<SettingRow> table = {
        {.key = kMasterVolume, .label = "Master volume", .page = P::Sound, .widget = W::Slider, .max = 100, .fallback = 100, .step = 5},
        {.key = kMusicVolume, .label = "Music volume", .page = P::Sound, .widget = W::Slider, .max = 100, .fallback = 100, .step = 5},
        {.key = kEffectsVolume, .label = "Effects volume", .page = P::Sound, .widget = W::Slider, .max = 100, .fallback = 100, .step = 5},
        // The presets from the lightest up; Automatic lets the game pick one for the machine.
        {.key = kQuality,
         .label = "Quality",
         .page = P::Picture,
         .widget = W::Choice,
         .max = 3,
         .fallback = PlayerSettings::kAutomaticQuality,
         .choices = {{0, "Low"}, {1, "Medium"}, {2, "High"}, {PlayerSettings::kAutomaticQuality, "Automatic"}}},
        {.key = kFullscreen, .label = "Full screen", .page = P::Picture},
        {.key = kShowFrameRate, .label = "Show frame rate", .page = P::Picture},
        {.key = kUiScale, .label = "Interface scale", .page = P::Accessibility, .widget = W::Slider, .min = 100, .max = 150, .fallback = 100, .step = 10, .unit = "%"},
        {.key = kHighContrast, .label = "High-contrast labels", .page = P::Accessibility},
        {.key = kMarkerShapes, .label = "Lock-on markers by shape", .page = P::Accessibility, .fallback = 1},
        {.key = kCaptions, .label = "Captions", .page = P::Accessibility},
        {.key = kReduceMotion, .label = "Reduce motion", .page = P::Accessibility},
        {.key = kStickSize, .label = "Stick size", .page = P::Accessibility, .widget = W::Slider, .min = 50, .max = 150, .fallback = 100, .step = 10, .unit = "%"},
        {.key = kStickSide, .label = "Stick side", .page = P::Accessibility, .widget = W::Choice, .choices = {{0, "Left"}, {1, "Right"}}},
        {.key = kLeftHanded, .label = "Left-handed layout", .page = P::Accessibility},
    };
    return table;
}
#pragma GCC diagnostic pop

// The pointer leads into the static table, so callers may keep it but do not own it.
const SettingRow* findSettingRow(std::string_view key) {
    for (const SettingRow& row : settingRows()) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

}  // namespace iron
