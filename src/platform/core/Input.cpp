#include "platform/core/Input.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace iron {

namespace {
// clang-format off
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "unknown", "escape", "back", "space", "enter", "tab", "backspace", "up", "down", "left", "right", "shift", "ctrl",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w",
    "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Indexed by enumerator, so the order must match GamepadButton exactly. A name too many fails to
// compile, but one too few just leaves an empty name at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> kButtonNames = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpadup", "dpaddown", "dpadleft", "dpadright", "lefttrigger", "righttrigger",
    "stickup", "stickdown", "stickleft", "stickright"};
// clang-format on

std::string lowerCase(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

// Edges of one frame: what went down and up, and what is held afterwards.
template <class Bits>
void advance(Bits& down, Bits& held, Bits& up, Bits& queuedDown, Bits& queuedUp) {
    // A repeated key-down for a key already held is no new press.
    down = queuedDown & ~held;
    up = queuedUp & held;
    // Up wins over down. A tap from rest (held 0, both queued bits 1) gives down 1, up 0 and held
    // 0, the down bit surviving even though the key is no longer held.
    held = (held | queuedDown) & ~queuedUp;
    // A key that went down and up between two frames still counts as pressed in this one.
    down |= queuedDown & queuedUp;
    queuedDown.reset();
    queuedUp.reset();
}
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    const std::string lower = lowerCase(name);
    // Starts at 1 so that "unknown" gives nullopt instead of Key::Unknown. The button lookup
    // starts at 0, where A is a real button.
    for (std::size_t i = 1; i < kNames.size(); ++i) {
        if (kNames[i] == lower) return static_cast<Key>(i);
    }
    return std::nullopt;
}

// The key must be a real enumerator: Key::Count would index past the end.
std::string_view keyName(Key key) { return kNames[static_cast<std::size_t>(key)]; }

std::optional<GamepadButton> gamepadButtonFromName(std::string_view name) {
    const std::string lower = lowerCase(name);
    for (std::size_t i = 0; i < kButtonNames.size(); ++i) {
        if (kButtonNames[i] == lower) return static_cast<GamepadButton>(i);
    }
    return std::nullopt;
}

std::string_view gamepadButtonName(GamepadButton button) { return kButtonNames[static_cast<std::size_t>(button)]; }

KeyTranslation identityKeys() {
    KeyTranslation t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<Key>(i);
    return t;
}

ButtonTranslation identityButtons() {
    ButtonTranslation t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<GamepadButton>(i);
    return t;
}

void InputState::queueKeyDown(Key k) {
    // Only the first press of the frame is kept, and before translation, so a settings screen sees
    // the physical key.
    if (!queuedRawKey_) queuedRawKey_ = k;
    queuedDown_.set(index(keyMap_[index(k)]));
}

void InputState::queueKeyUp(Key k) { queuedUp_.set(index(keyMap_[index(k)])); }

void InputState::queueButtonDown(GamepadButton b) {
    if (!queuedRawButton_) queuedRawButton_ = b;
    queuedPadDown_.set(index(buttonMap_[index(b)]));
}

void InputState::setTranslation(const KeyTranslation& keys, const ButtonTranslation& buttons) {
    // Setting the same tables again must not release what the player is holding.
    if (keys == keyMap_ && buttons == buttonMap_) return;
    // Releases are queued under the old meanings before the tables change, because a later
    // physical key-up would be translated to the new key and never clear the old bit. Presses
    // still queued are included, and read as a tap.
    queuedUp_ |= held_ | queuedDown_;
    queuedPadUp_ |= padHeld_ | queuedPadDown_;
    keyMap_ = keys;
    buttonMap_ = buttons;
}

void InputState::releaseAll() {
    // Stays set until the next beginFrame(), so pending() can record it.
    focusLost_ = true;
    queuedUp_ |= held_ | queuedDown_;
    queuedPadUp_ |= padHeld_ | queuedPadDown_;
    for (const Touch& t : touches_) {
        // Appended after any events already queued, which keeps each finger's events in order.
        if (t.phase != Touch::Phase::Ended) queuedTouches_.push_back({t.id, t.position, Touch::Phase::Ended});
    }
    // Sticks are not queued, so they centre at once.
    leftStick_ = rightStick_ = glm::vec2(0.0f);
}

void InputState::beginFrame() {
    rawKeyDown_ = std::exchange(queuedRawKey_, std::nullopt);
    rawButtonDown_ = std::exchange(queuedRawButton_, std::nullopt);
    focusLost_ = false;
    advance(down_, held_, up_, queuedDown_, queuedUp_);
    advance(padDown_, padHeld_, padUp_, queuedPadDown_, queuedPadUp_);
    mergeTouches();
    // What the player pressed last: a finger, or a key, a button or the mouse.
    if (down_.any() || padDown_.any()) lastWasTouch_ = false;
    for (const Touch& t : touches_) {
        if (t.phase == Touch::Phase::Began) lastWasTouch_ = t.id != kMouseFinger;
    }
}

// There are 49 keys and 21 buttons. Without these limits the conversions in pending() could throw
// or lose bits.
static_assert(static_cast<std::size_t>(Key::Count) <= 64 && static_cast<std::size_t>(GamepadButton::Count) <= 32,
              "InputFrame keeps keys and buttons as bits of one word");

InputFrame InputState::pending() const {
    InputFrame f;
    f.keysDown = queuedDown_.to_ullong();
    f.keysUp = queuedUp_.to_ullong();
    f.buttonsDown = static_cast<std::uint32_t>(queuedPadDown_.to_ulong());
    f.buttonsUp = static_cast<std::uint32_t>(queuedPadUp_.to_ulong());
    f.touches = queuedTouches_;
    f.leftStick = leftStick_;
    f.rightStick = rightStick_;
    f.gamepads = gamepads_;
    f.screenSize = screenSize_;
    f.focusLost = focusLost_;
    return f;
}

void InputState::replacePending(const InputFrame& f) {
    // These bits were translated when recorded, so the tables are not applied again. The held keys
    // and current touches stay as they are, so a replay must start from the same state as its
    // recording.
    queuedDown_ = Keys(f.keysDown);
    queuedUp_ = Keys(f.keysUp);
    queuedPadDown_ = Buttons(f.buttonsDown);
    queuedPadUp_ = Buttons(f.buttonsUp);
    queuedTouches_ = f.touches;
    leftStick_ = f.leftStick;
    rightStick_ = f.rightStick;
    gamepads_ = f.gamepads;
    screenSize_ = f.screenSize;
    focusLost_ = f.focusLost;
}

// Each finger changes phase at most once a frame (Began, then Moved or Stationary, then Ended),
// so a reader that only looks at this frame's list sees every press and every release. An event
// that would be a second change in one frame - a tap that began and ended between two frames -
// waits for the next frame, and so do the finger's events after it.
void InputState::mergeTouches() {
    std::vector<Touch> next;
    next.reserve(touches_.size() + queuedTouches_.size());
    for (const Touch& t : touches_) {
        // Fingers that ended last frame drop out here. The rest count as Stationary until an event
        // says otherwise.
        if (t.phase != Touch::Phase::Ended) next.push_back({t.id, t.position, Touch::Phase::Stationary});
    }
    std::vector<Touch> carried;
    std::vector<int> carriedIds;
    const auto carry = [&](const Touch& e) {
        carried.push_back(e);
        carriedIds.push_back(e.id);
    };
    for (const Touch& e : queuedTouches_) {
        // Once one event of a finger waits, its later ones must wait too, or they would overtake
        // it.
        if (std::find(carriedIds.begin(), carriedIds.end(), e.id) != carriedIds.end()) {
            carry(e);
            continue;
        }
        auto it = std::find_if(next.begin(), next.end(), [&](const Touch& t) { return t.id == e.id; });
        if (it == next.end()) {
            // A finger not seen before starts here; the end of one never seen is dropped.
            if (e.phase != Touch::Phase::Ended) next.push_back({e.id, e.position, Touch::Phase::Began});
            continue;
        }
        switch (it->phase) {
            case Touch::Phase::Ended:
                // The finger was already lifted this frame, so a new press with the same id starts
                // in the next one.
                carry(e);
                break;
            case Touch::Phase::Began:
                // A move keeps the phase at Began and only updates the position. For Began at
                // (10,10), Moved to (20,20), Ended, this frame shows Began at (20,20) and the next
                // shows Ended.
                if (e.phase == Touch::Phase::Ended) carry(e);
                else it->position = e.position;
                break;
            case Touch::Phase::Moved:
            case Touch::Phase::Stationary:
                it->position = e.position;
                if (e.phase == Touch::Phase::Ended) it->phase = Touch::Phase::Ended;
                else if (e.phase != Touch::Phase::Stationary) it->phase = Touch::Phase::Moved;
                break;
        }
    }
    touches_ = std::move(next);
    // Carried events go to the front of the next frame's queue, ahead of anything queued later,
    // and pending() includes them.
    queuedTouches_ = std::move(carried);
}

}  // namespace iron
