#include "game/settings/SettingsScreen.h"

#include <algorithm>
#include <utility>

#include "game/settings/SettingsWidgets.h"
#include "game/settings/TouchHelp.h"
#include "platform/app/run/SettingsApplier.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/ControlNames.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"

namespace ironshift {

using namespace iron;
using namespace settingsui;

namespace {

constexpr int kPages = kSettingsPages;
constexpr int kControlsPage = static_cast<int>(SettingsPage::Controls);
constexpr float kRowSpacing = 10.0f;
std::string pageName(int page) { return std::string(settingsPageName(static_cast<SettingsPage>(page))); }

}  // namespace

// Looked up afresh on each call and may be null, so callers test it before use.
PlayerSettings* SettingsScreen::settings() { return PlayerSettings::find(world()); }

void SettingsScreen::click() {
    if (Ref<AudioSource> a = getComponent<AudioSource>()) a->playOneShot(buttonSound);
}

// The text is kept in message_ as well as on the label, since describe exposes it as state. Before
// build there is no label and just the stored text changes.
void SettingsScreen::setMessage(std::string text) {
    message_ = std::move(text);
    setText(messageText_, message_);
}

// Widgets are built once and reused when the screen is shown again; the refresh then picks up
// settings that changed while it was hidden.
void SettingsScreen::onEnable() {
    if (!built_) build();
    refresh();
}

void SettingsScreen::build() {
    built_ = true;
    World& w = world();
    const ObjectRef self = objectRef();
    // The screen keeps its own focus order (tabs, rows, Back); the shared ring shows it.
    object().addComponent<FocusScope>()->ownKeys = true;
    filling(w, "Background", self)->addComponent<Image>()->color = kPanel;
    label(widget(w, "Title", self, {0.5f, 0.0f}, {0.5f, 0.0f}), "Settings", 40, true);
    for (int p = 0; p < kPages; ++p) {
        ObjectRef tab = button(w, "Tab" + pageName(p), self, pageName(p), [this, p] {
            click();
            ShowPage(p);
        }, {0.5f, 0.0f}, {0.0f, 0.0f});
        tabs_.push_back({Kind::Tab, pageName(p), tab, p});
        // Each page is a list of rows; where they do not all fit it shows the ones that do,
        // scrolled to the focus or by the Up and Down buttons beside the message.
        ObjectRef page = widget(w, pageName(p), self, {0.5f, 0.0f}, {0.5f, 0.0f});
        page->addComponent<ScrollList>()->spacing = kRowSpacing;
        pages_.push_back(page);
    }
    ObjectRef back = button(w, "Back", self, "Back", [this] { Back(); }, {0.0f, 1.0f}, {0.0f, 1.0f});
    backItem_ = {Kind::Button, "back", back, 0};
    const auto scrollBy = [this](int pages) {
        click();
        ScrollList& list = *pages_[static_cast<std::size_t>(page_)]->getComponent<ScrollList>();
        list.first = std::max(0, list.first + pages * std::max(1, shownRows()));
        showScrollButtons();
    };
    rowsUp_ = button(w, "RowsUp", self, "Up", [scrollBy] { scrollBy(-1); }, {1.0f, 1.0f}, {1.0f, 1.0f});
    rowsDown_ = button(w, "RowsDown", self, "Down", [scrollBy] { scrollBy(1); }, {1.0f, 1.0f}, {1.0f, 1.0f});
    rowsUp_->setActive(false);
    rowsDown_->setActive(false);
    messageText_ = widget(w, "Message", self, {0.0f, 1.0f}, {0.0f, 1.0f});
    label(messageText_, "", 22, true, true);  // two lines where the bar is short

    // The question before a page goes back to its defaults: over the whole screen, so nothing
    // under it takes a touch, with the focus on Cancel, which Escape and B also press.
    confirm_ = filling(w, "Confirm", self);
    confirm_->addComponent<Image>()->color = glm::vec4(0.0f, 0.0f, 0.0f, 0.6f);
    ObjectRef box = widget(w, "Box", confirm_, {0.5f, 0.5f}, {0.5f, 0.5f});
    box->addComponent<Image>()->color = kPanel;
    ObjectRef question = widget(w, "Question", box, {0.5f, 0.0f}, {0.5f, 0.0f});
    place(question, {0.0f, 24.0f}, {600.0f, 90.0f});
    label(question, "", 26, true, true);
    button(w, "Reset", box, "Reset", [this] {
        click();
        closeConfirm();
        ResetPage();
    }, {0.5f, 1.0f}, {0.5f, 1.0f});
    ObjectRef no = button(w, "Cancel", box, "Cancel", [this] {
        click();
        closeConfirm();
        setMessage("Nothing was changed");
    }, {0.5f, 1.0f}, {0.5f, 1.0f});
    FocusScope& scope = *confirm_->addComponent<FocusScope>();
    scope.first = no;
    scope.back = no;
    confirm_->setActive(false);
    rows_.onTouched = [this](const std::string& key) { touched(key); };
}

// A finger or the mouse on a row: the focus goes there, and the walk reads what it did at once.
void SettingsScreen::touched(const std::string& key) {
    click();
    focusOn(key == "Reset" ? "reset" : key);
    refresh();
}

// Every size comes from the screen's size now: a control is never drawn under a finger's 48 px
// nor nearer than 8 px to the next, at any window size or interface scale.
void SettingsScreen::placeFrame(glm::vec2 size, float pixels) {
    const float finger = kMinTouchSize / pixels;
    const float gap = 8.0f / pixels;
    const float buttonH = std::max(52.0f, finger);
    const ObjectRef self = objectRef();
    float y = size.y < 650.0f ? 8.0f : 12.0f;  // the cursor, down the screen
    const float titleH = size.y < 650.0f ? 48.0f : 56.0f;
    place(child(self, "Title"), {0.0f, y}, {600.0f, titleH});
    y += titleH + 4.0f;
    const float between = std::max(20.0f, gap);
    const float tabW = std::min(240.0f, (std::min(size.x, 1060.0f) - 32.0f - 3.0f * between) / 4.0f);
    float x = -(4.0f * tabW + 3.0f * between) / 2.0f;
    for (const Item& tab : tabs_) {
        place(tab.row, {x, y}, {tabW, buttonH});
        x += tabW + between;
    }
    y += buttonH + 12.0f;
    const float bottom = 16.0f + buttonH + 12.0f;  // Back, the message and Up / Down
    const float pageW = std::min(960.0f, size.x - 20.0f);
    for (const ObjectRef& page : pages_) {
        place(page, {0.0f, y}, {pageW, std::max(0.0f, size.y - y - bottom)});
        page->getComponent<ScrollList>()->spacing = std::max(kRowSpacing, gap);
    }
    const float backW = 180.0f;
    const float stepW = std::max(86.0f, finger);
    place(backItem_.row, {24.0f, -16.0f}, {backW, buttonH});
    place(rowsDown_, {-24.0f, -16.0f}, {stepW, buttonH});
    place(rowsUp_, {-24.0f - stepW - std::max(16.0f, gap), -16.0f}, {stepW, buttonH});
    const float messageX = 24.0f + backW + 16.0f;
    place(messageText_, {messageX, -16.0f}, {std::max(0.0f, size.x - messageX - 24.0f - 2.0f * stepW - 2.0f * std::max(16.0f, gap)), buttonH});
    const ObjectRef box = child(confirm_, "Box");
    place(box, {0.0f, 0.0f}, {640.0f, std::max(220.0f, 138.0f + buttonH)});
    place(child(box, "Reset"), {-130.0f, -24.0f}, {220.0f, buttonH});
    place(child(box, "Cancel"), {130.0f, -24.0f}, {220.0f, buttonH});
}

void SettingsScreen::refresh() {
    if (!built_) return;
    if (walking_) {
        walkAgain_ = true;
        return;
    }
    walking_ = true;
    // What a walk applied shows in the walk after it; a change there cannot change more.
    for (int i = 0; i < 4; ++i) {
        walkAgain_ = false;
        walk();
        if (!walkAgain_) break;
    }
    walking_ = false;
}

void SettingsScreen::walk() {
    const ObjectRef self = objectRef();
    // The screen's size and scale as it will be drawn: laid out now, but at the interface scale
    // the settings hold, which the applier hands to the layout only at the frame's end.
    glm::vec2 size{1280.0f, 720.0f};
    float pixels = 1.0f;
    for (const UiElement& e : layoutUi(world(), world().input().screenSize())) {
        if (e.object == self && e.scale > 0.0f) {
            pixels = e.scale;
            size = e.rect.size / e.scale;
        }
    }
    const InterfaceScale* interface = world().services().find<InterfaceScale>();
    const PlayerSettings* s = settings();
    if (interface != nullptr && interface->factor > 0.0f && s != nullptr) {
        float most = 0.0f;  // the canvas's own limit, as the layout keeps it
        for (ObjectRef p = self; p; p = p->transform().parent()) {
            if (Ref<Canvas> c = p->getComponent<Canvas>()) most = c->maxInterfaceScale;
        }
        const auto kept = [most](float f) { return most > 0.0f ? std::min(f, most) : f; };
        const float grown = kept(static_cast<float>(s->get(setting::kUiScale)) / 100.0f) / kept(interface->factor);
        pixels *= grown;
        size /= grown;
    }
    placeFrame(size, pixels);
    const float pageW = std::min(960.0f, size.x - 20.0f);
    for (int p = 0; p < kPages; ++p) {
        pages_[static_cast<std::size_t>(p)]->setActive(p == page_);
        setColor(tabs_[static_cast<std::size_t>(p)].row, p == page_ ? kSelected : kButton);
        walkPage(p, pageW - 20.0f, pixels);
    }
    const std::vector<const Item*> order = focusOrder();
    focus_ = std::clamp(focus_, 0, static_cast<int>(order.size()) - 1);
    if (!order.empty()) {
        if (Ref<FocusScope> scope = getComponent<FocusScope>()) scope->focused = order[static_cast<std::size_t>(focus_)]->row;
    }
}

void SettingsScreen::walkPage(int page, float width, float pixels) {
    PlayerSettings* s = settings();
    rows_.begin(world(), pages_[static_cast<std::size_t>(page)], width, pixels);
    // A row enters the focus order, in the page's order, when the walk first makes it.
    const auto keep = [&](Kind kind, const std::string& key) {
        if (rows_.made()) items_.push_back({kind, key, rows_.rowOf(key == "reset" ? "Reset" : key), 0});
    };
    // A copy: the first walk adds to items_, which moves what the focus order points at.
    std::string focused;
    if (const std::vector<const Item*> order = focusOrder(); !order.empty()) {
        focused = order[static_cast<std::size_t>(std::clamp(focus_, 0, static_cast<int>(order.size()) - 1))]->key;
    }
    if (page == kControlsPage) {
        // The touch controls, above the keys and buttons, while the player plays by touch.
        touchHelp_ = rows_.text("TouchHelp", TouchHelp::kTouchText);
        if (rows_.made()) touchHelp_->setActive(world().input().usingTouch());
        // Column headings, so a key and a gamepad button of the same letter are not confused.
        rows_.headings("Headings", "Keyboard", "Gamepad");
        for (const ControlAction& a : ControlMap::actions()) {
            const std::string id(a.id);
            const bool waitingKey = capture_ == Capture::Key && captureId_ == id;
            const bool waitingPad = capture_ == Capture::Button && captureId_ == id;
            std::string keyText, padText;
            std::optional<GamepadButton> button = a.button;
            if (s != nullptr) {
                keyText = keyLabel(*s->controls().key(id));
                button = s->controls().button(id);
            }
            std::optional<std::string> shownButton;
            if (button) shownButton = waitingPad ? "Press a button..." : buttonLabel(*button);
            // On the focused control's row, the key or the button that Enter would change stands out.
            const int selected = focused == id ? controlColumn_ : -1;
            const SettingsRowUi::Pressed pressed =
                rows_.control(id, a.label, waitingKey ? "Press a key..." : keyText, shownButton, selected);
            keep(Kind::Control, id);
            if (pressed == SettingsRowUi::Pressed::Key) {
                controlColumn_ = 0;
                startCapture(id, Capture::Key);
            } else if (pressed == SettingsRowUi::Pressed::Button) {
                controlColumn_ = 1;
                startCapture(id, Capture::Button);
            }
        }
    } else {
        // The page's settings, in the table's order; each row's widget says how it is changed.
        for (const SettingRow& r : settingRows()) {
            if (static_cast<int>(r.page) != page) continue;
            const std::string key(r.key);
            const bool scale = r.key == setting::kUiScale;
            int value = s == nullptr ? r.fallback : scale && pendingScale_ ? *pendingScale_ : s->get(r.key);
            const std::string shown = s == nullptr ? r.valueText(value) : s->valueText(r.key, value);
            const SettingsRowUi::Changed changed = rows_.setting(r, value, shown);
            keep(r.widget == SettingWidget::Slider ? Kind::Slider : Kind::Choice, key);
            if (!changed || s == nullptr) continue;
            if (r.widget != SettingWidget::Slider) {
                setChoice(key, value);
            } else if (scale && !changed.dragged) {
                showScale(value);  // - and + wait for the row to be left
            } else {
                if (scale) pendingScale_.reset();  // a drag applies as it goes
                s->set(r.key, value);
                refresh();
            }
        }
    }
    // Every page ends with its own Reset to defaults, which asks first.
    const bool reset = rows_.button("Reset", "Reset to defaults");
    keep(Kind::Button, "reset");
    if (reset) askReset();
}

// Counts the page's direct children that a layout run returns for the present screen size. The
// answer depends on the list's first row, so it has to be asked again after each change of first;
// a value kept from before is stale.
int SettingsScreen::shownRows() {
    const ObjectRef page = pages_[static_cast<std::size_t>(page_)];
    int shown = 0;
    for (const UiElement& e : layoutUi(world(), world().input().screenSize())) {
        if (e.object->transform().parent() == page) ++shown;
    }
    return shown;
}

// Up and Down show only while the page has rows out of view above or below.
// The page's rows that are shown or scrolled (the list skips hidden ones, as the touch help).
static std::vector<ObjectRef> activeRows(const ObjectRef& page) {
    std::vector<ObjectRef> rows;
    for (const ObjectRef& c : page->transform().children()) {
        if (c && c->activeSelf()) rows.push_back(c);
    }
    return rows;
}

void SettingsScreen::showScrollButtons() {
    const ObjectRef page = pages_[static_cast<std::size_t>(page_)];
    const int rows = static_cast<int>(activeRows(page).size());
    ScrollList& list = *page->getComponent<ScrollList>();
    list.first = std::clamp(list.first, 0, std::max(0, rows - 1));
    // Rows that fit again (a smaller scale, a larger window) are shown from the top.
    while (list.first > 0 && list.first + shownRows() >= rows) {
        --list.first;
        if (list.first + shownRows() < rows) {
            ++list.first;
            break;
        }
    }
    const int shown = shownRows();
    rowsUp_->setActive(list.first > 0);
    rowsDown_->setActive(shown > 0 && list.first + shown < rows);
}

// Brings the focused row into the page's view when the focus has moved there.
void SettingsScreen::scrollToFocus() {
    const ObjectRef page = pages_[static_cast<std::size_t>(page_)];
    ScrollList& list = *page->getComponent<ScrollList>();
    const std::vector<const Item*> order = focusOrder();
    const ObjectRef row = order.empty() ? ObjectRef{} : order[static_cast<std::size_t>(focus_)]->row;
    const std::vector<ObjectRef> children = activeRows(page);
    const auto at = std::find(children.begin(), children.end(), row);
    if (at != children.end()) {
        const int index = static_cast<int>(at - children.begin());
        for (std::size_t tries = 0; tries < children.size(); ++tries) {
            const int shown = shownRows();
            if (shown == 0 || (index >= list.first && index < list.first + shown)) break;
            list.first = index < list.first ? index : list.first + 1;
        }
    }
    showScrollButtons();
}

// Whether a row lies on a page (rows are built under their page).
namespace {
// Climbs from the row to the root, so nesting depth does not matter; the page itself would count
// as well.
bool onPage(const ObjectRef& row, const ObjectRef& page) {
    for (ObjectRef p = row; p; p = p->transform().parent()) {
        if (p == page) return true;
    }
    return false;
}
}  // namespace

void SettingsScreen::ShowPage(int page) {
    applyScale();
    page_ = std::clamp(page, 0, kPages - 1);
    capture_ = Capture::None;
    setMessage("");
    focus_ = page_;  // the page's own tab: the tabs come first in the focus order
    refresh();
}

// The focus order of the page shown: the tab row, the page's rows, then Back.
std::vector<const SettingsScreen::Item*> SettingsScreen::focusOrder() const {
    // On the Sound page, 0 to 3 are the tabs, 4 to 6 the volume rows and 7 is Back. Tabs keep
    // their page order, which is what lets page_ serve as the index of the page's own tab.
    std::vector<const Item*> order;
    for (const Item& i : tabs_) order.push_back(&i);
    for (const Item& i : items_) {
        if (onPage(i.row, pages_[static_cast<std::size_t>(page_)])) order.push_back(&i);
    }
    order.push_back(&backItem_);
    return order;
}

void SettingsScreen::Open() {
    if (returnTo) returnTo->setActive(false);
    // Activated before ShowPage so that onEnable can build the widgets first; ShowPage's refresh
    // does nothing on a screen that is not built.
    object().setActive(true);
    ShowPage(0);
}

void SettingsScreen::Back() {
    if (capture_ != Capture::None) {
        capture_ = Capture::None;
        setMessage("Unchanged");
        refresh();
        return;
    }
    click();
    applyScale();
    closeConfirm();
    if (!backScene.empty()) {
        world().loadScene(backScene);
        return;
    }
    object().setActive(false);
    if (returnTo) returnTo->setActive(true);
}

void SettingsScreen::ResetControls() {
    if (PlayerSettings* s = settings()) s->resetControls();
    setMessage("Every control is back on its usual key and button");
    refresh();
}

void SettingsScreen::ResetPage() {
    PlayerSettings* s = settings();
    if (s == nullptr) return;
    pendingScale_.reset();
    if (page_ == 2) {
        ResetControls();
        return;
    }
    for (const Item& item : items_) {
        if ((item.kind != Kind::Slider && item.kind != Kind::Choice) || !onPage(item.row, pages_[static_cast<std::size_t>(page_)])) continue;
        s->set(item.key, findSettingRow(item.key)->fallback);
    }
    setMessage(std::string("The ") + pageName(page_) + " settings are back to their defaults");
    refresh();
}

void SettingsScreen::askReset() {
    applyScale();
    setText(child(child(confirm_, "Box"), "Question"),
            std::string("Put every ") + pageName(page_) + " setting back to its default?");
    confirm_->setActive(true);
}

void SettingsScreen::closeConfirm() {
    if (confirm_ && confirm_->activeSelf()) answeredAt_ = frame_;
    if (confirm_) confirm_->setActive(false);
}

// The interface scale moves on its row only; the screen takes the new size when the focus
// leaves the row (or Enter confirms it), so the "+" under the pointer stays where it is.
void SettingsScreen::stepScale(int by) {
    PlayerSettings* s = settings();
    if (s == nullptr) return;
    const SettingRow& rule = *findSettingRow(setting::kUiScale);
    showScale(std::clamp(pendingScale_.value_or(s->get(setting::kUiScale)) + by * rule.step, rule.min, rule.max));
}

void SettingsScreen::showScale(int v) {
    PlayerSettings* s = settings();
    if (s == nullptr) return;
    if (v == s->get(setting::kUiScale)) pendingScale_.reset();
    else pendingScale_ = v;
    if (pendingScale_) setMessage(std::to_string(v) + " % when you leave this row (Enter: now)");
    else setMessage("");
    refresh();
}

void SettingsScreen::applyScale() {
    if (!pendingScale_) return;
    const int v = *std::exchange(pendingScale_, std::nullopt);
    if (PlayerSettings* s = settings()) s->set(setting::kUiScale, v);
    setMessage("Interface scale: " + std::to_string(v) + " %");
    refresh();
}

// Whether a finger or the mouse went down this frame anywhere but on `row`.
bool SettingsScreen::touchedOutside(const ObjectRef& row) {
    const InputState& input = world().input();
    std::optional<UiRect> rect;
    bool laidOut = false;
    for (const Touch& t : input.touches()) {
        if (t.phase != Touch::Phase::Began) continue;
        if (!laidOut) {
            laidOut = true;
            for (const UiElement& e : layoutUi(world(), input.screenSize())) {
                if (e.object == row) rect = e.rect;
            }
        }
        if (!rect || !rect->contains(t.position)) return true;
    }
    return false;
}

// Searches the shown page's order; a key that is not there leaves the focus unchanged. It does not
// redraw, so the caller must go on to something that calls refresh.
void SettingsScreen::focusOn(const std::string& key) {
    const std::vector<const Item*> order = focusOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i]->key == key) focus_ = static_cast<int>(i);
    }
}

// Up and down go through the rows; the tabs are one row (left and right move along it), and
// coming back up to them lands on the page's own tab.
void SettingsScreen::moveFocus(int by) {
    applyScale();
    const int count = static_cast<int>(focusOrder().size());
    const int tabs = static_cast<int>(tabs_.size());
    int next = focus_ < tabs ? (by > 0 ? tabs : count - 1) : focus_ + by;
    if (next < tabs || next >= count) next = page_;
    focus_ = next;
    refresh();
}

void SettingsScreen::change(int by) {
    const std::vector<const Item*> order = focusOrder();
    const Item& item = *order[static_cast<std::size_t>(focus_)];
    PlayerSettings* s = settings();
    if (s == nullptr) return;
    switch (item.kind) {
        case Kind::Tab:
            ShowPage((page_ + by + kPages) % kPages);
            return;
        case Kind::Slider:
            if (item.key == setting::kUiScale) stepScale(by);
            else s->set(item.key, s->get(item.key) + by * findSettingRow(item.key)->step);
            refresh();
            return;
        case Kind::Choice: {
            // Left and right step through the values in order and stop at the ends; an on/off
            // choice simply flips.
            const std::vector<int> steps = findSettingRow(item.key)->steps();
            const auto at = std::find(steps.begin(), steps.end(), s->get(item.key));
            const int i = at == steps.end() ? 0 : static_cast<int>(at - steps.begin());
            if (steps.size() <= 2) cycle(item.key);
            else setChoice(item.key, steps[static_cast<std::size_t>(std::clamp(i + by, 0, static_cast<int>(steps.size()) - 1))]);
            return;
        }
        case Kind::Control:
            // Left and right pick the key or the gamepad button; Enter then waits for the new one.
            controlColumn_ = by > 0 && s->controls().button(item.key) ? 1 : 0;
            setMessage(controlColumn_ == 0 ? "Enter: choose a new key" : "Enter: choose a new gamepad button");
            refresh();
            return;
        case Kind::Button:
            return;
    }
}

// Enter, A or a click on a choice: the next value, round to the first after the last.
void SettingsScreen::cycle(const std::string& key) {
    PlayerSettings* s = settings();
    if (s == nullptr) return;
    const std::vector<int> steps = findSettingRow(key)->steps();
    const auto at = std::find(steps.begin(), steps.end(), s->get(key));
    const std::size_t i = at == steps.end() ? 0 : static_cast<std::size_t>(at - steps.begin());
    setChoice(key, steps[(i + 1) % steps.size()]);
}

void SettingsScreen::setChoice(const std::string& key, int value) {
    PlayerSettings* s = settings();
    if (s == nullptr) return;
    s->set(key, value);
    // A left-handed player wants the stick on the other side too (it can be moved back).
    if (key == setting::kLeftHanded) s->set(setting::kStickSide, s->get(setting::kLeftHanded));
    refresh();
}

void SettingsScreen::activate(bool pad) {
    const std::vector<const Item*> order = focusOrder();
    const Item& item = *order[static_cast<std::size_t>(focus_)];
    switch (item.kind) {
        case Kind::Tab:
            click();
            ShowPage(item.column);
            return;
        case Kind::Slider:
            if (item.key == setting::kUiScale) applyScale();  // Enter confirms the scale shown
            return;
        case Kind::Choice:
            click();
            cycle(item.key);
            return;
        case Kind::Control:
            click();
            // A gamepad's A waits for a gamepad button, as Enter waits for a key.
            if (pad && settings() != nullptr && settings()->controls().button(item.key)) controlColumn_ = 1;
            startCapture(item.key, controlColumn_ == 0 ? Capture::Key : Capture::Button);
            return;
        case Kind::Button:
            if (item.key == "back") {
                Back();
            } else {
                click();
                askReset();
            }
            return;
    }
}

void SettingsScreen::startCapture(const std::string& id, Capture what) {
    capture_ = what;
    captureId_ = id;
    // Remembers the frame in which the wait began, so that the Enter or A that started it is not
    // taken as the new binding.
    captureFrame_ = frame_;
    const ControlAction* a = ControlMap::find(id);
    setMessage(std::string(what == Capture::Key ? "New key for " : "New gamepad button for ") + std::string(a->label) +
               " (Escape: keep it)");
    refresh();
}

void SettingsScreen::readCapture() {
    PlayerSettings* s = settings();
    const InputState& input = world().input();
    if (frame_ <= captureFrame_ || s == nullptr) return;
    const ControlAction* a = ControlMap::find(captureId_);
    if (input.rawKeyDown() && (*input.rawKeyDown() == Key::Escape || *input.rawKeyDown() == Key::Back)) {
        Back();  // cancels the wait
        return;
    }
    std::optional<std::string> swapped;
    std::string now, keptFor;
    if (capture_ == Capture::Key) {
        const auto key = input.rawKeyDown();
        if (!key) return;
        swapped = s->assignKey(captureId_, *key);
        now = keyLabel(*key);
        keptFor = ControlMap::keptFor(*key);
    } else {
        const auto b = input.rawButtonDown();
        if (!b) return;
        if (*b == GamepadButton::Start) {
            Back();
            return;
        }
        swapped = s->assignButton(captureId_, *b);
        now = buttonLabel(*b);
        keptFor = ControlMap::keptFor(*b);
    }
    const Capture was = std::exchange(capture_, Capture::None);
    // What a control has now, in the column being changed.
    const auto current = [&](std::string_view id) {
        if (was == Capture::Key) return keyLabel(*s->controls().key(id));
        const auto b = s->controls().button(id);
        return b ? buttonLabel(*b) : std::string();
    };
    if (!swapped) {
        // The keys the menus and dialogs use stay theirs, so a dialog is never left without its key.
        setMessage(now + (keptFor.empty() ? " cannot be used for a control" : " is kept for " + keptFor) + "; " +
                   std::string(a->label) + " keeps " + current(a->id));
    } else if (swapped->empty()) {
        setMessage(std::string(a->label) + ": " + now);
    } else {
        // Named, and swapped: the other control takes the key this one gave up.
        std::string otherNow;
        for (const ControlAction& c : ControlMap::actions()) {
            if (c.label == *swapped) otherNow = current(c.id);
        }
        setMessage(std::string(a->label) + ": " + now + ". " + now + " was used by " + *swapped + ", which now has " + otherNow);
    }
    refresh();
}

void SettingsScreen::onFrame() {
    ++frame_;
    if (!built_) return;
    readInput();
    if (touchHelp_ && touchHelp_->activeSelf() != world().input().usingTouch()) touchHelp_->setActive(world().input().usingTouch());
    if (pendingScale_) {
        const std::vector<const Item*> order = focusOrder();
        const Item* f = order.empty() ? nullptr : order[static_cast<std::size_t>(focus_)];
        if (f == nullptr || f->key != setting::kUiScale || touchedOutside(f->row)) applyScale();
    }
    // Every frame, so a new window size or interface scale is laid out before it is drawn.
    refresh();
    // The layout may have changed with the interface scale or the window; the view follows the
    // focus only when the focus moves, so the Up and Down buttons can scroll away from it.
    if (scrolledFor_ != std::pair{page_, focus_}) {
        scrolledFor_ = {page_, focus_};
        scrollToFocus();
    } else {
        showScrollButtons();
    }
}

void SettingsScreen::readInput() {
    const InputState& input = world().input();
    if (confirm_ && confirm_->activeSelf()) return;  // the question has the focus and its own keys
    // The key that answered it (in this frame's input, before the screen's turn) is not the screen's.
    if (answeredAt_ + 1 >= frame_) return;
    if (capture_ != Capture::None) {
        readCapture();
        return;
    }
    const std::optional<Key> key = input.rawKeyDown();
    const std::optional<GamepadButton> pad = input.rawButtonDown();
    using B = GamepadButton;
    const auto is = [&](Key k, B b) { return (key && *key == k) || (pad && *pad == b); };
    if (is(Key::Up, B::DpadUp)) moveFocus(-1);
    else if (is(Key::Down, B::DpadDown)) moveFocus(1);
    else if (is(Key::Left, B::DpadLeft)) change(-1);
    else if (is(Key::Right, B::DpadRight)) change(1);
    else if (is(Key::Enter, B::A) || (key && *key == Key::Space)) activate(pad && *pad == B::A);
    else if (is(Key::Escape, B::B) || (key && *key == Key::Back) || (pad && *pad == B::Start)) Back();
}

void SettingsScreen::describe(TypeBuilder<SettingsScreen>& t) {
    t.name("SettingsScreen")
        .field("backScene", &SettingsScreen::backScene)
        .field("returnTo", &SettingsScreen::returnTo)
        .field("buttonSound", &SettingsScreen::buttonSound)
        .state("focus", &SettingsScreen::focus_)
        .state("page", &SettingsScreen::page_)
        .state("message", &SettingsScreen::message_)
        .computed("pendingScale", [](const SettingsScreen& s) { return s.pendingScale_.value_or(-1); })
        .computed("shadowMapSize",
                  [](const SettingsScreen& s) {
                      auto* a = const_cast<SettingsScreen&>(s).world().findSystem<SettingsApplier>();
                      return a == nullptr ? -1 : a->appliedShadowMapSize();
                  })
        .computed("renderScale",
                  [](const SettingsScreen& s) {
                      auto* a = const_cast<SettingsScreen&>(s).world().findSystem<SettingsApplier>();
                      return a == nullptr ? -1.0f : a->appliedRenderScale();
                  })
        .computed("effectsGain",
                  [](const SettingsScreen& s) {
                      auto* m = const_cast<SettingsScreen&>(s).world().findSystem<AudioMixer>();
                      return m == nullptr ? -1.0f : m->effectsGain();
                  })
        .method("Open", &SettingsScreen::Open)
        .method("Back", &SettingsScreen::Back)
        .method("ShowPage", &SettingsScreen::ShowPage)
        .method("ResetControls", &SettingsScreen::ResetControls)
        .method("ResetPage", &SettingsScreen::ResetPage);
}

}  // namespace ironshift
