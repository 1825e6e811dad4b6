/*
 * Keeps the key and gamepad button the player now uses for each control, and turns the difference
 * from the defaults into lookup tables for input. Each map copies the installed table when it is
 * made, and slots_ runs parallel to that copy, so index i means the same control in both.
 * Assigning a taken key swaps two controls, which keeps the keys distinct as long as the defaults
 * are. The translations are computed afresh from the slots on each call, so one fetched earlier
 * does not follow a later change.
 */
#include "platform/input/ControlMap.h"

#include <algorithm>

namespace iron {

namespace {

// A bijection over all values that sends each `from[i]` to `to[i]` and every value that is in
// neither list to itself; the values left over on either side are paired in order.
template <class Table, class T>
Table translation(Table table, const std::vector<T>& from, const std::vector<T>& to) {
    const auto in = [](const std::vector<T>& list, T v) { return std::find(list.begin(), list.end(), v) != list.end(); };
    std::vector<T> freedFrom, freedTo;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const T v = static_cast<T>(i);
        if (in(to, v) && !in(from, v)) freedFrom.push_back(v);  // a default key moved away
        if (in(from, v) && !in(to, v)) freedTo.push_back(v);    // a new key, nobody's default
    }
    // A control moved from F to G gives from = {G} and to = {F}, so G reads as F here. F is then
    // left in freedFrom and G in freedTo, and the loop below makes F read as G. After a plain swap
    // both lists hold the same keys and nothing is left over.
    for (std::size_t i = 0; i < from.size(); ++i) table[static_cast<std::size_t>(from[i])] = to[i];
    for (std::size_t i = 0; i < freedFrom.size() && i < freedTo.size(); ++i) {
        table[static_cast<std::size_t>(freedFrom[i])] = freedTo[i];
    }
    return table;
}

std::vector<ControlAction>& installed() {
    // A local static is built on first use, so the table is ready whatever order globals are
    // initialised in.
    static std::vector<ControlAction> table;
    return table;
}

const ControlAction* findIn(const std::vector<ControlAction>& table, std::string_view id) {
    for (const ControlAction& a : table) {
        if (a.id == id) return &a;
    }
    return nullptr;
}

}  // namespace

// actions_ is declared before slots_ and therefore filled first, which defaults() needs because it
// reads actions_.
ControlMap::ControlMap() : actions_(actions()), slots_(defaults()) {}

void ControlMap::useActions(std::vector<ControlAction> actions) { installed() = std::move(actions); }

const std::vector<ControlAction>& ControlMap::actions() { return installed(); }

const ControlAction* ControlMap::find(std::string_view id) { return findIn(actions(), id); }

const ControlAction* ControlMap::ownAction(std::string_view id) const { return findIn(actions_, id); }

std::string_view ControlMap::keptFor(Key key) {
    switch (key) {
        case Key::Enter: return "the menus and dialogs";
        case Key::Escape:
        case Key::Back: return "going back and pausing";
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right: return "steering and the menus";
        // These two are refused as well: any non-empty text makes assignable() return false.
        case Key::Unknown:
        case Key::Count: return "nothing";
        default: return {};
    }
}

std::string_view ControlMap::keptFor(GamepadButton b) {
    using B = GamepadButton;
    switch (b) {
        case B::Start:
        case B::Guide: return "going back and pausing";
        case B::StickUp:
        case B::StickDown:
        case B::StickLeft:
        case B::StickRight: return "steering";
        case B::Count: return "nothing";
        default: return {};
    }
}

bool ControlMap::assignable(Key key) { return keptFor(key).empty(); }

bool ControlMap::assignable(GamepadButton b) { return keptFor(b).empty(); }

std::vector<ControlMap::Slot> ControlMap::defaults() const {
    std::vector<Slot> slots;
    for (const ControlAction& a : actions_) slots.push_back({a.key, a.button});
    return slots;
}

// `action` must be an element of actions_ itself, as ownAction() returns; a pointer from find()
// leads into the installed table and would give a meaningless index.
std::size_t ControlMap::indexOf(const ControlAction& action) const { return static_cast<std::size_t>(&action - actions_.data()); }

// Dereferences without a null check, so callers test ownAction(id) first.
ControlMap::Slot& ControlMap::slot(std::string_view id) { return slots_[indexOf(*ownAction(id))]; }

std::optional<Key> ControlMap::key(std::string_view id) const {
    const ControlAction* a = ownAction(id);
    if (a == nullptr) return std::nullopt;
    return slots_[indexOf(*a)].key;
}

std::optional<GamepadButton> ControlMap::button(std::string_view id) const {
    const ControlAction* a = ownAction(id);
    if (a == nullptr) return std::nullopt;
    return slots_[indexOf(*a)].button;
}

std::optional<std::string> ControlMap::assignKey(std::string_view id, Key key) {
    if (ownAction(id) == nullptr || !assignable(key)) return std::nullopt;
    Slot& mine = slot(id);
    if (mine.key == key) return std::string{};
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].key != key) continue;
        // Hand over the old key before overwriting it: with one control on F and another on G,
        // moving the first to G leaves the second on F.
        slots_[i].key = mine.key;
        mine.key = key;
        return std::string(actions_[i].id);
    }
    mine.key = key;
    return std::string{};
}

std::optional<std::string> ControlMap::assignButton(std::string_view id, GamepadButton button) {
    const ControlAction* action = ownAction(id);
    // A control without a default button is refused, so a slot has a button exactly when its
    // action has one. The swap below and buttonTranslation() rely on that.
    if (action == nullptr || !action->button || !assignable(button)) return std::nullopt;
    Slot& mine = slot(id);
    if (mine.button == button) return std::string{};
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].button != button) continue;
        slots_[i].button = mine.button;
        mine.button = button;
        return std::string(actions_[i].id);
    }
    mine.button = button;
    return std::string{};
}

void ControlMap::resetToDefaults() { slots_ = defaults(); }

KeyTranslation ControlMap::keyTranslation() const {
    std::vector<Key> from, to;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        from.push_back(slots_[i].key);
        to.push_back(actions_[i].key);
    }
    return translation(identityKeys(), from, to);
}

ButtonTranslation ControlMap::buttonTranslation() const {
    std::vector<GamepadButton> from, to;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // Past this check the action's default button is present too, so both dereferences below
        // hold a value.
        if (!slots_[i].button) continue;
        from.push_back(*slots_[i].button);
        to.push_back(*actions_[i].button);
    }
    return translation(identityButtons(), from, to);
}

}  // namespace iron
