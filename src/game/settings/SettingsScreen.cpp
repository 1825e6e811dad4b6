#include "game/settings/SettingsScreen.h"

#include "platform/core/World.h"
#include "game/settings/TouchHelp.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <utility>

#include "platform/app/SettingsApplier.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/ControlNames.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace ironshift {

using namespace iron;

namespace {

// Colours chosen for contrast: white text on each of these is above 4.5:1.
const glm::vec4 kPanel{0.04f, 0.05f, 0.08f, 0.97f};
const glm::vec4 kRow{0.11f, 0.13f, 0.19f, 1.0f};
// Rows as drawn at the reference scale; on a smaller screen they grow (fitRowsToFingers) so that two
// rows' controls are a 48 px touch area and an 8 px gap apart, in pixels, whatever the scale.
constexpr float kRowWidth = 940.0f;
constexpr float kCompactRowWidth = 820.0f;
constexpr float kRowHeight = 46.0f;
constexpr float kCompactRowHeight = 46.0f;
constexpr float kControlRowHeight = 40.0f;
constexpr float kRowSpacing = 10.0f;
constexpr float kControlHeight = 38.0f;
constexpr float kFingerPitch = iron::kMinTouchSize + 8.0f;  // pixels from one row's controls to the next's
constexpr float kStepWidth = 86.0f;  // the slider's - and +, and the list's Up and Down
const glm::vec4 kButton{0.09f, 0.26f, 0.56f, 1.0f};
const glm::vec4 kSelected{0.04f, 0.42f, 0.27f, 1.0f};

const char* const kPageNames[] = {"Sound", "Picture", "Controls", "Accessibility"};
constexpr int kPages = 4;

// A widget pinned at `anchor` of its parent (0,0 top left, 1,1 bottom right).
ObjectRef widget(World& world, const std::string& name, ObjectRef parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 at,
                 glm::vec2 size) {
    ObjectRef o = world.createObject(name, parent);
    RectTransform& r = *o->addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return o;
}

// Where a widget goes on a compact canvas (a larger interface scale, a small window).
void compact(const ObjectRef& o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 at, glm::vec2 size) {
    CompactPlacement& c = *o->addComponent<CompactPlacement>();
    c.anchorMin = c.anchorMax = anchor;
    c.pivot = pivot;
    c.anchoredPosition = at;
    c.sizeDelta = size;
}

ObjectRef filling(World& world, const std::string& name, ObjectRef parent, glm::vec2 grow = glm::vec2(0.0f)) {
    ObjectRef o = world.createObject(name, parent);
    RectTransform& r = *o->addComponent<RectTransform>();
    r.fillParent();
    r.sizeDelta = grow;
    return o;
}

void label(ObjectRef o, const std::string& text, int size, TextAlignment align) {
    Text& t = *o->addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    t.wrap = false;
}

// A button with a text on it; `press` runs when it is pressed.
ObjectRef button(World& world, const std::string& name, ObjectRef parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 at,
                 glm::vec2 size, const std::string& text, std::function<void()> press) {
    ObjectRef o = widget(world, name, parent, anchor, pivot, at, size);
    o->addComponent<Image>()->color = kButton;
    o->addComponent<Button>()->addListener(std::move(press));
    label(o, text, std::min(24, static_cast<int>(size.y * 0.65f)), TextAlignment::MiddleCenter);
    return o;
}

void setText(ObjectRef o, const std::string& text) {
    if (o) {
        if (Ref<Text> t = o->getComponent<Text>()) t->text = text;
    }
}

ObjectRef child(ObjectRef o, const std::string& name) {
    if (!o) return {};
    for (const ObjectRef& c : o->transform().children()) {
        if (c && c->name() == name) return c;
    }
    return {};
}

// What a choice row shows for each value.
std::string choiceText(const PlayerSettings& settings, const std::string& key, int value) {
    if (key == setting::kQuality) return settings.qualityLabel(value);
    if (key == setting::kStickSide) return value == 0 ? "Left" : "Right";
    return value == 0 ? "Off" : "On";
}

// A choice's values in the order Left and Right step through them: the quality's presets from
// the lightest up, then any further preset of its range; other choices in their range's order.
std::vector<int> choiceSteps(const std::string& key) {
    const SettingRule* rule = PlayerSettings::rule(key);
    std::vector<int> steps;
    if (key == setting::kQuality) steps = {0, 1, 2};  // Low, Medium, High
    for (int v = rule->min; v <= rule->max; ++v) {
        if (std::find(steps.begin(), steps.end(), v) == steps.end()) steps.push_back(v);
    }
    return steps;
}

constexpr int kScaleStep = 10;  // the interface scale's step, in percent

}  // namespace

PlayerSettings* SettingsScreen::settings() { return PlayerSettings::find(world()); }

void SettingsScreen::click() {
    if (Ref<AudioSource> a = getComponent<AudioSource>()) a->playOneShot(buttonSound);
}

void SettingsScreen::setMessage(std::string text) {
    message_ = std::move(text);
    setText(messageText_, message_);
}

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
    // On a compact canvas the rows keep their size and the page shows as many as fit, scrolled
    // to the focus or by the Up and Down buttons beside the message.
    ObjectRef title = widget(w, "Title", self, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 12.0f}, {600.0f, 56.0f});
    compact(title, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 8.0f}, {600.0f, 48.0f});
    label(title, "Settings", 40, TextAlignment::MiddleCenter);
    for (int p = 0; p < kPages; ++p) {
        ObjectRef tab = button(w, std::string("Tab") + kPageNames[p], self, {0.5f, 0.0f}, {0.5f, 0.0f},
                               {-390.0f + 260.0f * static_cast<float>(p), 76.0f}, {240.0f, 52.0f}, kPageNames[p], [this, p] {
                                   click();
                                   ShowPage(p);
                               });
        compact(tab, {0.5f, 0.0f}, {0.5f, 0.0f}, {-321.0f + 214.0f * static_cast<float>(p), 64.0f}, {196.0f, 52.0f});
        tabs_.push_back({Kind::Tab, kPageNames[p], tab, p});
        ObjectRef page = widget(w, kPageNames[p], self, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 160.0f}, {960.0f, 480.0f});
        CompactPlacement& c = *page->addComponent<CompactPlacement>();
        c.anchorMin = {0.5f, 0.0f};
        c.anchorMax = {0.5f, 1.0f};
        c.pivot = {0.5f, 0.0f};
        c.anchoredPosition = {0.0f, 150.0f};
        c.sizeDelta = {840.0f, -250.0f};
        page->addComponent<ScrollList>()->spacing = kRowSpacing;
        pages_.push_back(page);
        buildPage(p, page);
    }
    ObjectRef back = button(w, "Back", self, {0.0f, 1.0f}, {0.0f, 1.0f}, {24.0f, -16.0f}, {180.0f, 52.0f}, "Back", [this] { Back(); });
    backItem_ = {Kind::Button, "back", back, 0};
    const auto scrollBy = [this](int pages) {
        click();
        ScrollList& list = *pages_[static_cast<std::size_t>(page_)]->getComponent<ScrollList>();
        list.first = std::max(0, list.first + pages * std::max(1, shownRows()));
        showScrollButtons();
    };
    rowsUp_ = button(w, "RowsUp", self, {1.0f, 1.0f}, {1.0f, 1.0f}, {-126.0f, -16.0f}, {kStepWidth, 52.0f}, "Up", [scrollBy] { scrollBy(-1); });
    rowsDown_ = button(w, "RowsDown", self, {1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -16.0f}, {kStepWidth, 52.0f}, "Down", [scrollBy] { scrollBy(1); });
    rowsUp_->setActive(false);
    rowsDown_->setActive(false);
    messageText_ = widget(w, "Message", self, {0.5f, 1.0f}, {0.5f, 1.0f}, {100.0f, -16.0f}, {820.0f, 52.0f});
    CompactPlacement& m = *messageText_->addComponent<CompactPlacement>();
    m.anchorMin = {0.0f, 1.0f};
    m.anchorMax = {1.0f, 1.0f};
    m.pivot = {0.0f, 1.0f};
    m.anchoredPosition = {220.0f, -16.0f};
    m.sizeDelta = {-428.0f, 52.0f};
    label(messageText_, "", 22, TextAlignment::MiddleCenter);
    messageText_->getComponent<Text>()->wrap = true;  // two lines where the bar is short

    // The question before a page goes back to its defaults: over the whole screen, so nothing
    // under it takes a touch, with the focus on Cancel, which Escape and B also press.
    confirm_ = filling(w, "Confirm", self);
    confirm_->addComponent<Image>()->color = glm::vec4(0.0f, 0.0f, 0.0f, 0.6f);
    ObjectRef box = widget(w, "Box", confirm_, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 220.0f});
    box->addComponent<Image>()->color = kPanel;
    ObjectRef question = widget(w, "Question", box, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 24.0f}, {600.0f, 90.0f});
    label(question, "", 26, TextAlignment::MiddleCenter);
    question->getComponent<Text>()->wrap = true;
    ObjectRef yes = button(w, "Reset", box, {0.5f, 1.0f}, {0.5f, 1.0f}, {-130.0f, -24.0f}, {220.0f, 56.0f}, "Reset", [this] {
        click();
        closeConfirm();
        ResetPage();
    });
    ObjectRef no = button(w, "Cancel", box, {0.5f, 1.0f}, {0.5f, 1.0f}, {130.0f, -24.0f}, {220.0f, 56.0f}, "Cancel", [this] {
        click();
        closeConfirm();
        setMessage("Nothing was changed");
    });
    (void)yes;
    FocusScope& scope = *confirm_->addComponent<FocusScope>();
    scope.first = no;
    scope.back = no;
    confirm_->setActive(false);
}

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

ObjectRef SettingsScreen::sliderRow(ObjectRef parent, const std::string& key, const std::string& text, float y, int step) {
    World& w = world();
    ObjectRef row = widget(w, key, parent, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, {kRowWidth, kRowHeight});
    compact(row, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, {kCompactRowWidth, kCompactRowHeight});
    rowHeights_.push_back({row, kRowHeight});
    filling(w, "Panel", row)->addComponent<Image>()->color = kRow;
    ObjectRef name = widget(w, "Label", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {360.0f, 40.0f});
    compact(name, {0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {284.0f, 40.0f});
    label(name, text, 24, TextAlignment::MiddleLeft);
    const SettingRule* rule = PlayerSettings::rule(key);
    ObjectRef bar = widget(w, "Slider", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {502.0f, 0.0f}, {240.0f, 22.0f});
    Slider& slider = *bar->addComponent<Slider>();
    slider.minValue = static_cast<float>(rule->min);
    slider.maxValue = static_cast<float>(rule->max);
    slider.wholeNumbers = true;
    slider.row = row;
    slider.addListener([this, key](float v) {
        if (key == setting::kUiScale) pendingScale_.reset();  // a drag applies as it goes
        if (PlayerSettings* s = settings()) s->set(key, static_cast<int>(v));
        refresh();
    });
    const auto nudge = [this, bar, step, key](int by) {
        click();
        focusOn(key);
        if (key == setting::kUiScale) stepScale(by);
        else if (Ref<Slider> s = bar->getComponent<Slider>()) s->setValue(s->value + static_cast<float>(by * step));
    };
    compact(bar, {0.0f, 0.5f}, {0.0f, 0.5f}, {424.0f, 0.0f}, {160.0f, 22.0f});
    // The knob stands out past the bar's ends: the steps keep a finger's gap from it.
    compact(button(w, "Minus", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {384.0f, 0.0f}, {kStepWidth, kControlHeight}, "-", [nudge] { nudge(-1); }),
            {0.0f, 0.5f}, {0.0f, 0.5f}, {306.0f, 0.0f}, {kStepWidth, kControlHeight});
    compact(button(w, "Plus", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {774.0f, 0.0f}, {kStepWidth, kControlHeight}, "+", [nudge] { nudge(1); }),
            {0.0f, 0.5f}, {0.0f, 0.5f}, {616.0f, 0.0f}, {kStepWidth, kControlHeight});
    ObjectRef value = widget(w, "Value", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {862.0f, 0.0f}, {76.0f, 40.0f});
    compact(value, {0.0f, 0.5f}, {0.0f, 0.5f}, {706.0f, 0.0f}, {76.0f, 40.0f});
    label(value, "", 24, TextAlignment::MiddleRight);
    items_.push_back({Kind::Slider, key, row, step});
    return row;
}

ObjectRef SettingsScreen::choiceRow(ObjectRef parent, const std::string& key, const std::string& text, float y) {
    World& w = world();
    ObjectRef row = widget(w, key, parent, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, {kRowWidth, kRowHeight});
    compact(row, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, {kCompactRowWidth, kCompactRowHeight});
    rowHeights_.push_back({row, kRowHeight});
    filling(w, "Panel", row)->addComponent<Image>()->color = kRow;
    label(widget(w, "Label", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {360.0f, 40.0f}), text, 24, TextAlignment::MiddleLeft);
    button(w, "Choice", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {452.0f, 0.0f}, {300.0f, kControlHeight}, "", [this, key] {
        click();
        focusOn(key);
        cycle(key);
    });
    items_.push_back({Kind::Choice, key, row, 0});
    return row;
}

ObjectRef SettingsScreen::controlRow(ObjectRef parent, const std::string& id, const std::string& text, float y) {
    World& w = world();
    ObjectRef row = widget(w, id, parent, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, {kRowWidth, kControlRowHeight});
    compact(row, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, {kCompactRowWidth, kControlRowHeight});
    rowHeights_.push_back({row, kControlRowHeight});
    filling(w, "Panel", row)->addComponent<Image>()->color = kRow;
    ObjectRef name = widget(w, "Label", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {360.0f, 28.0f});
    compact(name, {0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {240.0f, 28.0f});
    label(name, text, 20, TextAlignment::MiddleLeft);
    ObjectRef key = button(w, "Key", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {392.0f, 0.0f}, {240.0f, kControlHeight}, "", [this, id] {
        click();
        focusOn(id);
        controlColumn_ = 0;
        startCapture(id, Capture::Key);
    });
    compact(key, {0.0f, 0.5f}, {0.0f, 0.5f}, {264.0f, 0.0f}, {240.0f, kControlHeight});
    if (ControlMap::find(id)->button) {
        ObjectRef pad = button(w, "Pad", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {648.0f, 0.0f}, {240.0f, kControlHeight}, "", [this, id] {
            click();
            focusOn(id);
            controlColumn_ = 1;
            startCapture(id, Capture::Button);
        });
        compact(pad, {0.0f, 0.5f}, {0.0f, 0.5f}, {520.0f, 0.0f}, {240.0f, kControlHeight});
    }
    items_.push_back({Kind::Control, id, row, 0});
    return row;
}

void SettingsScreen::buildPage(int page, ObjectRef parent) {
    using namespace setting;
    World& w = world();
    float y = 0.0f;
    const auto rows = [&](std::initializer_list<std::pair<std::string_view, const char*>> list, int firstStep) {
        for (const auto& [key, text] : list) {
            const SettingRule* rule = PlayerSettings::rule(key);
            // A range that clamps is a slider; the rest are choices stepped through.
            if (rule->clamps) sliderRow(parent, std::string(key), text, y, firstStep);
            else choiceRow(parent, std::string(key), text, y);
            y += 56.0f;
        }
    };
    // Each page's rows go into items_ in order; focusOrder() picks the shown page's by parent.
    switch (page) {
        case 0:
            rows({{kMasterVolume, "Master volume"}, {kMusicVolume, "Music volume"}, {kEffectsVolume, "Effects volume"}}, 5);
            break;
        case 1:
            rows({{kQuality, "Quality"}, {kFullscreen, "Full screen"}, {kShowFrameRate, "Show frame rate"}}, 1);
            break;
        case 2: {
            // The touch controls, above the keys and buttons, while the player plays by touch.
            touchHelp_ = widget(w, "TouchHelp", parent, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, {kRowWidth, 84.0f});
            compact(touchHelp_, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, {kCompactRowWidth, 100.0f});
            label(touchHelp_, TouchHelp::kTouchText, 20, TextAlignment::MiddleLeft);
            touchHelp_->getComponent<Text>()->wrap = true;
            touchHelp_->setActive(w.input().usingTouch());
            // Column headings, so a key and a gamepad button of the same letter are not confused.
            ObjectRef heads = widget(w, "Headings", parent, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, {kRowWidth, 24.0f});
            compact(heads, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, {kCompactRowWidth, 24.0f});
            for (const auto& [name, x, cx] : {std::tuple<const char*, float, float>{"Keyboard", 392.0f, 264.0f}, {"Gamepad", 648.0f, 520.0f}}) {
                ObjectRef h = widget(w, name, heads, {0.0f, 0.5f}, {0.0f, 0.5f}, {x, 0.0f}, {240.0f, 24.0f});
                compact(h, {0.0f, 0.5f}, {0.0f, 0.5f}, {cx, 0.0f}, {240.0f, 24.0f});
                label(h, name, 20, TextAlignment::MiddleCenter);
            }
            y += 36.0f;
            for (const ControlAction& a : ControlMap::actions()) {
                controlRow(parent, std::string(a.id), std::string(a.label), y);
                y += 36.0f;
            }
            break;
        }
        default:
            rows({{kUiScale, "Interface scale"},
                  {kHighContrast, "High-contrast labels"},
                  {kMarkerShapes, "Lock-on markers by shape"},
                  {kCaptions, "Captions"},
                  {kReduceMotion, "Reduce motion"},
                  {kStickSize, "Stick size"},
                  {kStickSide, "Stick side"},
                  {kLeftHanded, "Left-handed layout"}},
                 kScaleStep);
            break;
    }
    // Every page ends with its own Reset to defaults, which asks first.
    // A row of its own, the button in its middle, so it keeps a finger's gap from the row above
    // as every row does when the rows grow for fingers.
    ObjectRef reset = widget(w, "Reset", parent, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, y + 4.0f}, {kRowWidth, kControlHeight});
    compact(reset, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, y + 4.0f}, {kCompactRowWidth, kControlHeight});
    button(w, "Button", reset, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, kControlHeight}, "Reset to defaults", [this] {
        click();
        askReset();
    });
    rowHeights_.push_back({reset, kControlHeight});
    items_.push_back({Kind::Button, "reset", reset, 0});
}

// Whether a row lies on a page (rows are built under their page).
namespace {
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

void SettingsScreen::refresh() {
    if (!built_) return;
    PlayerSettings* s = settings();
    const ObjectRef self = objectRef();
    for (int p = 0; p < kPages; ++p) {
        pages_[static_cast<std::size_t>(p)]->setActive(p == page_);
        if (Ref<Image> img = child(self, std::string("Tab") + kPageNames[p])->getComponent<Image>()) img->color = p == page_ ? kSelected : kButton;
    }
    std::vector<const Item*> order = focusOrder();
    focus_ = std::clamp(focus_, 0, static_cast<int>(order.size()) - 1);
    for (const Item& item : items_) {
        if (s == nullptr) continue;
        if (item.kind == Kind::Slider) {
            const int v = item.key == setting::kUiScale && pendingScale_ ? *pendingScale_ : s->get(item.key);
            if (Ref<Slider> sl = child(item.row, "Slider")->getComponent<Slider>()) sl->setValueQuietly(static_cast<float>(v));
            setText(child(item.row, "Value"), std::to_string(v) + (item.key == setting::kUiScale || item.key == setting::kStickSize ? " %" : ""));
        } else if (item.kind == Kind::Choice) {
            setText(child(item.row, "Choice"), choiceText(*s, item.key, s->get(item.key)));
        } else if (item.kind == Kind::Control) {
            const bool waitingKey = capture_ == Capture::Key && captureId_ == item.key;
            const bool waitingPad = capture_ == Capture::Button && captureId_ == item.key;
            setText(child(item.row, "Key"), waitingKey ? "Press a key..." : keyLabel(*s->controls().key(item.key)));
            if (const auto b = s->controls().button(item.key)) setText(child(item.row, "Pad"), waitingPad ? "Press a button..." : buttonLabel(*b));
        }
    }
    if (!order.empty()) {
        const Item& f = *order[static_cast<std::size_t>(focus_)];
        if (Ref<FocusScope> scope = getComponent<FocusScope>()) scope->focused = f.row;
        // On a control's row, the key or the gamepad button that Enter would change stands out.
        for (const Item& item : items_) {
            if (item.kind != Kind::Control) continue;
            const bool here = &item == &f;
            for (const auto& [name, column] : {std::pair<const char*, int>{"Key", 0}, {"Pad", 1}}) {
                if (ObjectRef b = child(item.row, name)) {
                    if (Ref<Image> img = b->getComponent<Image>()) img->color = here && controlColumn_ == column ? kSelected : kButton;
                }
            }
        }
    }
}

// The focus order of the page shown: the tab row, the page's rows, then Back.
std::vector<const SettingsScreen::Item*> SettingsScreen::focusOrder() const {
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
        s->set(item.key, PlayerSettings::rule(item.key)->fallback);
    }
    setMessage(std::string("The ") + kPageNames[page_] + " settings are back to their defaults");
    refresh();
}

void SettingsScreen::askReset() {
    applyScale();
    setText(child(child(confirm_, "Box"), "Question"),
            std::string("Put every ") + kPageNames[page_] + " setting back to its default?");
    confirm_->setActive(true);
}

void SettingsScreen::closeConfirm() {
    if (confirm_) confirm_->setActive(false);
}

// The interface scale moves on its row only; the screen takes the new size when the focus
// leaves the row (or Enter confirms it), so the "+" under the pointer stays where it is.
void SettingsScreen::stepScale(int by) {
    PlayerSettings* s = settings();
    if (s == nullptr) return;
    const SettingRule* rule = PlayerSettings::rule(setting::kUiScale);
    const int v = std::clamp(pendingScale_.value_or(s->get(setting::kUiScale)) + by * kScaleStep, rule->min, rule->max);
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
            else if (Ref<Slider> sl = child(item.row, "Slider")->getComponent<Slider>()) sl->setValue(sl->value + static_cast<float>(by * item.column));
            return;
        case Kind::Choice: {
            // Left and right step through the values in order and stop at the ends; an on/off
            // choice simply flips.
            const std::vector<int> steps = choiceSteps(item.key);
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
    const std::vector<int> steps = choiceSteps(key);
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
    fitRowsToFingers();
    // The layout may have changed with the interface scale or the window; the view follows the
    // focus only when the focus moves, so the Up and Down buttons can scroll away from it.
    if (scrolledFor_ != std::pair{page_, focus_}) {
        scrolledFor_ = {page_, focus_};
        scrollToFocus();
    } else {
        showScrollButtons();
    }
}

void SettingsScreen::fitRowsToFingers() {
    float scale = 0.0f;
    for (const UiElement& e : layoutUi(world(), world().input().screenSize())) {
        if (e.object == objectRef()) scale = e.scale;
    }
    if (scale <= 0.0f || scale == fittedScale_) return;
    fittedScale_ = scale;
    const float pitch = kFingerPitch / scale;
    for (const auto& [row, least] : rowHeights_) {
        if (!row) continue;
        const float height = std::max(least, pitch - kRowSpacing);
        if (Ref<RectTransform> r = row->getComponent<RectTransform>()) r->sizeDelta.y = height;
        if (Ref<CompactPlacement> c = row->getComponent<CompactPlacement>()) c->sizeDelta.y = height;
    }
}

void SettingsScreen::readInput() {
    const InputState& input = world().input();
    if (confirm_ && confirm_->activeSelf()) return;  // the question has the focus and its own keys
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
