/*
 * Lays out settings rows on widgets that persist between walks. begin() sets the page, the width
 * and the scale, and must come before any row call; each row call then goes through row(), which
 * finds or makes the row's state in rows_ and places it at the cursor. Widget handlers run between
 * or during walks: they only note the input in that state and call onTouched, and the row's next
 * call reads the note and clears it. The value itself stays with the caller, which passes it in
 * and stores what comes back.
 */
#include "game/settings/SettingsRowUi.h"

#include <algorithm>
#include <cmath>

#include "game/settings/SettingsWidgets.h"
#include "platform/core/World.h"
#include "platform/settings/SettingRow.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"

namespace ironshift {

using namespace iron;
using namespace settingsui;

namespace {

// A row as drawn where a finger is no concern (1280x720): the controls grow past these where
// 48 px would be more.
constexpr float kRowWidth = 940.0f;
constexpr float kControlHeight = 38.0f;
constexpr float kPadding = 16.0f;     // inside a row, at its ends
constexpr float kStepWidth = 86.0f;   // a slider's - and +
constexpr float kValueWidth = 76.0f;  // "150 %"
constexpr float kBarHeight = 22.0f;
// The most a choice takes; setting() narrows it where the row has less room.
constexpr float kChoiceWidth = 300.0f;
constexpr float kColumnWidth = 240.0f;  // a control's key and button
constexpr float kTextHeight = 84.0f;    // the touch help: two lines, three where the row is narrow

}  // namespace

// Starts the cursor again from the top but keeps rows_, so widgets made on earlier walks and input
// not read yet both survive.
void SettingsRowUi::begin(World& world, ObjectRef page, float width, float pixels) {
    world_ = &world;
    page_ = std::move(page);
    width_ = std::min(kRowWidth, width);
    // Sizes are divided by this, so zero or less falls back to one pixel a unit.
    pixels_ = pixels > 0.0f ? pixels : 1.0f;
    cursor_ = 0.0f;
    // On a page named "Controls" the row "fire" is stored as "Controls/fire".
    prefix_ = page_ ? page_->name() + "/" : std::string();
}

// At 0.5 pixels a unit a 48 px finger needs 96 units; at 2 it needs 24, and the drawn height of 38
// stands.
float SettingsRowUi::controlHeight() const { return std::max(kControlHeight, kMinTouchSize / pixels_); }

float SettingsRowUi::gap() const { return 8.0f / pixels_; }

// A row 940 wide gives 423, held to 360; one 600 wide gives 270.
float SettingsRowUi::labelWidth() const { return std::clamp(width_ * 0.45f, 200.0f, 360.0f); }

ObjectRef SettingsRowUi::rowOf(const std::string& key) const {
    // A lookup that does not insert, so asking for an unknown row leaves no empty entry behind.
    const auto at = rows_.find(prefix_ + key);
    return at == rows_.end() ? ObjectRef{} : at->second.row;
}

void SettingsRowUi::touched(const std::string& key) {
    if (onTouched) onTouched(key);
}

SettingsRowUi::RowState& SettingsRowUi::row(const std::string& key, float height, const std::function<void(ObjectRef)>& make) {
    // References into a std::map stay valid as other rows are added, so callers may hold the state
    // for the rest of their call.
    RowState& state = rows_[prefix_ + key];
    // Describes the latest row call only, so a caller has to ask made() before it walks the next
    // row.
    made_ = !state.row;
    if (made_) {
        state.row = widget(*world_, key, page_, {0.5f, 0.0f}, {0.5f, 0.0f});
        make(state.row);
    }
    // The page's list stacks the rows; the cursor keeps the same order where no list does.
    place(state.row, {0.0f, cursor_}, {width_, height});
    // A hidden row takes no room, so the next one moves up into its place.
    if (state.row->activeSelf()) cursor_ += height + gap();
    return state;
}

SettingsRowUi::Changed SettingsRowUi::setting(const SettingRow& entry, int& value, const std::string& shown) {
    // The handlers below copy the full id, because prefix_ will name another page by the time a
    // press arrives.
    const std::string key(entry.key), id = prefix_ + key;
    const float h = controlHeight();
    const bool slider = entry.widget == SettingWidget::Slider;
    // Runs on the first call only: the label, the kind of widget and the slider's range are fixed
    // from then on.
    RowState& state = row(key, std::max(46.0f, h + 8.0f), [&](ObjectRef r) {
        filling(*world_, "Panel", r)->addComponent<Image>()->color = kRow;
        label(widget(*world_, "Label", r, {0.0f, 0.5f}, {0.0f, 0.5f}), std::string(entry.label), 24, false);
        if (!slider) {
            // Qualified, since the member button() hides the free function here. The handlers keep
            // this object's address, so it must stay in place for as long as the widgets can call
            // them.
            settingsui::button(*world_, "Choice", r, "", [this, key, id] {
                // Noted before touched(), which may walk the rows at once and has to find the
                // press already there.
                rows_[id].pressed = true;
                touched(key);
            }, {0.0f, 0.5f}, {0.0f, 0.5f});
            return;
        }
        for (const auto& [name, text, by] : {std::tuple{"Minus", "-", -1}, std::tuple{"Plus", "+", 1}}) {
            settingsui::button(*world_, name, r, text, [this, key, id, by = by] {
                // Presses add up until they are read, while a drag below keeps only its latest
                // value.
                rows_[id].steps += by;
                touched(key);
            }, {0.0f, 0.5f}, {0.0f, 0.5f});
        }
        ObjectRef bar = widget(*world_, "Slider", r, {0.0f, 0.5f}, {0.0f, 0.5f});
        Slider& s = *bar->addComponent<Slider>();
        s.minValue = static_cast<float>(entry.min);
        s.maxValue = static_cast<float>(entry.max);
        s.wholeNumbers = true;
        s.row = r;  // a touch anywhere on the row that meets no button drags the bar
        s.addListener([this, key, id](float v) {
            rows_[id].dragged = v;
            touched(key);
        });
        label(widget(*world_, "Value", r, {0.0f, 0.5f}, {0.0f, 0.5f}), "", 24, false);
        child(r, "Value")->getComponent<Text>()->alignment = TextAlignment::MiddleRight;
    });
    const ObjectRef& r = state.row;

    // Left to right by a cursor: the label, then the controls, each a finger's size and gap apart.
    float x = kPadding;
    const float labelW = labelWidth();
    place(child(r, "Label"), {x, 0.0f}, {labelW, 40.0f});
    x += labelW + gap();
    Changed changed;
    if (!slider) {
        place(child(r, "Choice"), {x, 0.0f}, {std::min(kChoiceWidth, width_ - kPadding - x), h});
        setText(child(r, "Choice"), shown);
        // Cleared as it is read, so one press moves the value once.
        if (std::exchange(state.pressed, false)) {
            // A press goes on to the next value, round to the first after the last.
            const std::vector<int> steps = entry.steps();
            const auto at = std::find(steps.begin(), steps.end(), value);
            // A value that is not among the steps counts as the first and so moves on to the
            // second. With steps 0 and 1, a value of 1 goes to index 2 % 2, back to 0. The list
            // must not be empty.
            const std::size_t i = at == steps.end() ? 0 : static_cast<std::size_t>(at - steps.begin());
            value = steps[(i + 1) % steps.size()];
            changed.changed = true;
        }
        return changed;
    }
    // The knob stands out past the bar's ends by three quarters of its height: the steps keep a
    // gap from it.
    const float stepW = std::max(kStepWidth, h);
    const float knob = kBarHeight * 0.75f + gap();
    // The bar gets what the rest leaves, but at least 60 units. At width 940 and one pixel a unit
    // x is 384, the steps are 86 and the knob's room is 24.5, so the bar is 940 - 16 - 384 - 172 -
    // 49 - 8 - 76 = 235.
    const float barW = std::max(60.0f, width_ - kPadding - x - 2.0f * stepW - 2.0f * knob - gap() - kValueWidth);
    place(child(r, "Minus"), {x, 0.0f}, {stepW, h});
    x += stepW + knob;
    place(child(r, "Slider"), {x, 0.0f}, {barW, kBarHeight});
    x += barW + knob;
    place(child(r, "Plus"), {x, 0.0f}, {stepW, h});
    x += stepW + gap();
    place(child(r, "Value"), {x, 0.0f}, {kValueWidth, 40.0f});
    // The caller made these words before the input below is read, so a value changed in this call
    // gets its new words on the next walk.
    setText(child(r, "Value"), shown);

    Slider& bar = *child(r, "Slider")->getComponent<Slider>();
    if (state.dragged) {
        // Rounded to the nearest whole number: 49.6 becomes 50.
        value = static_cast<int>(std::lround(*std::exchange(state.dragged, std::nullopt)));
        changed = {true, true};
    }
    if (state.steps != 0) {
        // Applied on top of a drag read in the same call. With a step of 10 and a maximum of 100,
        // two presses of + at 95 give 115, held to 100.
        value = std::clamp(value + std::exchange(state.steps, 0) * entry.step, entry.min, entry.max);
        changed.changed = true;
    }
    // Set last, so the bar shows the value after the input, and also follows one changed
    // elsewhere, such as by the keyboard.
    bar.setValueQuietly(static_cast<float>(value));
    return changed;
}

SettingsRowUi::Pressed SettingsRowUi::control(std::string_view id, std::string_view text, const std::string& keyText,
                                              const std::optional<std::string>& buttonText, int selected) {
    const std::string key(id), full = prefix_ + key;
    const float h = controlHeight();
    RowState& state = row(key, std::max(40.0f, h + 8.0f), [&](ObjectRef r) {
        filling(*world_, "Panel", r)->addComponent<Image>()->color = kRow;
        label(widget(*world_, "Label", r, {0.0f, 0.5f}, {0.0f, 0.5f}), std::string(text), 20, false);
        settingsui::button(*world_, "Key", r, "", [this, key, full] {
            rows_[full].control = Pressed::Key;
            touched(key);
        }, {0.0f, 0.5f}, {0.0f, 0.5f});
        // Decided when the row is made: a control without a gamepad button then has no Pad widget
        // on later calls either.
        if (buttonText) {
            settingsui::button(*world_, "Pad", r, "", [this, key, full] {
                rows_[full].control = Pressed::Button;
                touched(key);
            }, {0.0f, 0.5f}, {0.0f, 0.5f});
        }
    });
    const ObjectRef& r = state.row;
    // The two columns from the row's right end, the label in what is left.
    const float between = std::max(16.0f, gap());
    // The 200 is the least the label keeps. At width 940 and one pixel a unit the room is 342, so
    // a column is 240; at width 600 it is 172, which puts the key at 224 and leaves the label
    // exactly 200.
    const float column = std::min(kColumnWidth, (width_ - 2.0f * kPadding - 200.0f - between - gap()) / 2.0f);
    const float padX = width_ - kPadding - column;
    const float keyX = padX - between - column;
    place(child(r, "Label"), {kPadding, 0.0f}, {keyX - kPadding - gap(), 28.0f});
    place(child(r, "Key"), {keyX, 0.0f}, {column, h});
    place(child(r, "Pad"), {padX, 0.0f}, {column, h});
    setText(child(r, "Key"), keyText);
    if (buttonText) setText(child(r, "Pad"), *buttonText);
    setColor(child(r, "Key"), selected == 0 ? kSelected : kButton);
    setColor(child(r, "Pad"), selected == 1 ? kSelected : kButton);
    // Holds one press at most, the later of the two if both buttons were used before this call.
    return std::exchange(state.control, Pressed::None);
}

void SettingsRowUi::headings(std::string_view name, std::string_view keys, std::string_view buttons) {
    RowState& state = row(std::string(name), 24.0f, [&](ObjectRef r) {
        // The words also serve as the widgets' names, by which they are found again below, so
        // every call must pass the same ones.
        label(widget(*world_, std::string(keys), r, {0.0f, 0.5f}, {0.0f, 0.5f}), std::string(keys), 20, true);
        label(widget(*world_, std::string(buttons), r, {0.0f, 0.5f}, {0.0f, 0.5f}), std::string(buttons), 20, true);
    });
    // Over the control rows' columns, as control() places them.
    const float between = std::max(16.0f, gap());
    // The same sums as in control(): a change to either has to be made in both, or the headings
    // drift off their columns.
    const float column = std::min(kColumnWidth, (width_ - 2.0f * kPadding - 200.0f - between - gap()) / 2.0f);
    const float padX = width_ - kPadding - column;
    place(child(state.row, std::string(keys)), {padX - between - column, 0.0f}, {column, 24.0f});
    place(child(state.row, std::string(buttons)), {padX, 0.0f}, {column, 24.0f});
}

ObjectRef SettingsRowUi::text(std::string_view name, std::string_view words) {
    // The height is chosen anew on each call, 84 units or 100 for a row under 900 wide, while the
    // words are set only when the row is made.
    const float height = width_ < 900.0f ? kTextHeight + 16.0f : kTextHeight;
    return row(std::string(name), height, [&](ObjectRef r) { label(r, std::string(words), 20, false, true); }).row;
}

bool SettingsRowUi::button(std::string_view name, std::string_view words) {
    // The state is kept under the row's name; the widget inside is called "Button" on every such
    // row.
    const std::string key(name), id = prefix_ + key;
    const float h = controlHeight();
    RowState& state = row(key, h + 4.0f, [&](ObjectRef r) {
        settingsui::button(*world_, "Button", r, std::string(words), [this, key, id] {
            rows_[id].pressed = true;
            touched(key);
        }, {0.5f, 0.5f}, {0.5f, 0.5f});
    });
    place(child(state.row, "Button"), {0.0f, 0.0f}, {300.0f, h});
    // True for one call after a press, however many presses came before it.
    return std::exchange(state.pressed, false);
}

}  // namespace ironshift
