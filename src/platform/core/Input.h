#pragma once
// One snapshot of the player's input per frame: keys that went down this frame, keys held, the
// back key, touches and the pointer, and a gamepad. The runtime (or a test, or a scenario) queues
// what happened; the frame's input phase turns the queue into this frame's snapshot.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace iron {

// clang-format off
enum class Key {
    Unknown, Escape, Back, Space, Enter, Tab, Backspace, Up, Down, Left, Right, LeftShift, LeftCtrl,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Count
};
// clang-format on

// "escape", "space", "f", "1" ... to a key; nullopt for an unknown name.
std::optional<Key> keyFromName(std::string_view name);
// The lower-case name of a key.
std::string_view keyName(Key key);

// A gamepad's buttons in the layout of SDL's game-controller API (A is the bottom face button).
// The triggers count as buttons once pressed past half-way, and so does the left stick pushed
// past half-way in one of its four directions (for on-screen buttons such as a car's pedals).
// clang-format off
enum class GamepadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, LeftTrigger, RightTrigger,
    StickUp, StickDown, StickLeft, StickRight,
    Count
};
// clang-format on

// "a", "start", "rightshoulder", "righttrigger", "stickleft" ... to a button; nullopt for an unknown name.
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name);
std::string_view gamepadButtonName(GamepadButton button);

// One finger (or the mouse, as finger 0) on the screen; positions in pixels, origin top left.
struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    int id = 0;
    glm::vec2 position{0.0f};
    Phase phase = Phase::Began;

    friend bool operator==(const Touch&, const Touch&) = default;
};

// What each physical key or button reads as (the player's remapping); index by the physical one.
using KeyTranslation = std::array<Key, static_cast<std::size_t>(Key::Count)>;
using ButtonTranslation = std::array<GamepadButton, static_cast<std::size_t>(GamepadButton::Count)>;
KeyTranslation identityKeys();
ButtonTranslation identityButtons();

// Everything fed to the input between two frames, as the next frame's input phase will read it:
// the keys and buttons that went down and up (bit i is Key or GamepadButton i), the fingers'
// events in order, and the sticks, gamepads and screen size as they stand. A recording keeps one
// for each frame; a replay puts it back in place of live input.
struct InputFrame {
    std::uint64_t keysDown = 0, keysUp = 0;
    std::uint32_t buttonsDown = 0, buttonsUp = 0;
    std::vector<Touch> touches;
    glm::vec2 leftStick{0.0f}, rightStick{0.0f};
    int gamepads = 0;
    glm::vec2 screenSize{1280.0f, 720.0f};
    bool focusLost = false;  // everything held was let go (the window lost focus)

    friend bool operator==(const InputFrame&, const InputFrame&) = default;
};

class InputState {
public:
    // The finger id the mouse uses; touch screens' fingers get ids from 1.
    static constexpr int kMouseFinger = 0;

    // This frame's snapshot.
    bool keyDown(Key k) const { return down_.test(index(k)); }
    bool keyHeld(Key k) const { return held_.test(index(k)); }
    bool keyUp(Key k) const { return up_.test(index(k)); }
    bool buttonDown(GamepadButton b) const { return padDown_.test(index(b)); }
    bool buttonHeld(GamepadButton b) const { return padHeld_.test(index(b)); }
    bool buttonUp(GamepadButton b) const { return padUp_.test(index(b)); }
    // The back key (escape on a desktop, the phone's back key, a gamepad's start) went down this frame.
    bool backPressed() const { return keyDown(Key::Escape) || keyDown(Key::Back) || buttonDown(GamepadButton::Start); }
    // Every finger on the screen this frame, one entry each: Began in the frame it went down,
    // Moved or Stationary while it stays, Ended in the frame it was lifted (then it is gone). A
    // finger that goes down and up between two frames reads Began in one and Ended in the next.
    const std::vector<Touch>& touches() const { return touches_; }
    // The gamepad's left and right sticks, each axis in [-1, 1] (y up).
    glm::vec2 leftStick() const { return leftStick_; }
    glm::vec2 rightStick() const { return rightStick_; }
    // The first physical key or button that went down this frame, before any remapping (a
    // settings screen waiting for the key to move a control to).
    std::optional<Key> rawKeyDown() const { return rawKeyDown_; }
    std::optional<GamepadButton> rawButtonDown() const { return rawButtonDown_; }
    // Gamepads plugged in (the sticks and buttons read the one used last).
    int gamepadCount() const { return gamepads_; }
    // Pixels of the screen the touches refer to.
    glm::vec2 screenSize() const { return screenSize_; }
    // Whether the player plays by touch: the last press was a finger on the screen (not a key, a
    // gamepad button or the mouse), or the device is a touch screen (the browser on a phone says
    // so once, setTouchDevice). Help texts show the touch controls then.
    bool usingTouch() const { return lastWasTouch_ || touchDevice_; }
    void setTouchDevice(bool touch) { touchDevice_ = touch; }
    bool touchDevice() const { return touchDevice_; }

    // Feeding, between frames.
    void queueKeyDown(Key k);
    void queueKeyUp(Key k);
    // A key that goes down and comes back up before the next frame: one press.
    void tapKey(Key k) {
        queueKeyDown(k);
        queueKeyUp(k);
    }
    void queueButtonDown(GamepadButton b);
    void queueButtonUp(GamepadButton b) { queuedPadUp_.set(index(buttonMap_[index(b)])); }
    // From now on a physical key or button reads as the one the table names. Everything held is
    // let go first, so no key stays down under its old meaning.
    void setTranslation(const KeyTranslation& keys, const ButtonTranslation& buttons);
    // A finger event; events of one finger must come in order (Began, Moved..., Ended).
    void queueTouch(const Touch& t) { queuedTouches_.push_back(t); }
    void setSticks(glm::vec2 left, glm::vec2 right) {
        leftStick_ = left;
        rightStick_ = right;
    }
    void setGamepadCount(int count) { gamepads_ = count; }
    void setScreenSize(glm::vec2 size) { screenSize_ = size; }
    // Lets go of everything held: keys and buttons read up, fingers end, sticks centre (the
    // window lost focus, so the key-up events will never come).
    void releaseAll();

    // Turns what was queued into this frame's snapshot (the frame's input phase).
    void beginFrame();

    // What the next beginFrame() will read.
    InputFrame pending() const;
    // Puts `frame` in place of whatever was queued and set (a replay's input).
    void replacePending(const InputFrame& frame);

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    static std::size_t index(GamepadButton b) { return static_cast<std::size_t>(b); }
    void mergeTouches();

    using Keys = std::bitset<static_cast<std::size_t>(Key::Count)>;
    using Buttons = std::bitset<static_cast<std::size_t>(GamepadButton::Count)>;
    Keys down_, held_, up_, queuedDown_, queuedUp_;
    Buttons padDown_, padHeld_, padUp_, queuedPadDown_, queuedPadUp_;
    std::vector<Touch> touches_, queuedTouches_;
    KeyTranslation keyMap_ = identityKeys();
    ButtonTranslation buttonMap_ = identityButtons();
    std::optional<Key> rawKeyDown_, queuedRawKey_;
    std::optional<GamepadButton> rawButtonDown_, queuedRawButton_;
    glm::vec2 leftStick_{0.0f}, rightStick_{0.0f};
    int gamepads_ = 0;
    glm::vec2 screenSize_{1280.0f, 720.0f};
    bool focusLost_ = false;
    bool lastWasTouch_ = false;
    bool touchDevice_ = false;
};

}  // namespace iron
