#pragma once
// One snapshot of the player's input per frame: keys that went down this frame, keys held, the
// back key, touches and the pointer, and a gamepad. The runtime (or a test, or a scenario) queues
// what happened; the frame's input phase turns the queue into this frame's snapshot.

#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace iron {

enum class Key {
    Unknown, Escape, Back, Space, Enter, Tab, Backspace, Up, Down, Left, Right, LeftShift, LeftCtrl,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Count
};

// "escape", "space", "f", "1" ... to a key; nullopt for an unknown name.
std::optional<Key> keyFromName(std::string_view name);
// The lower-case name of a key.
std::string_view keyName(Key key);

// One finger (or the mouse, as finger 0) on the screen; positions in pixels, origin top left.
struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    int id = 0;
    glm::vec2 position{0.0f};
    Phase phase = Phase::Began;
};

class InputState {
public:
    // This frame's snapshot.
    bool keyDown(Key k) const { return down_.test(index(k)); }
    bool keyHeld(Key k) const { return held_.test(index(k)); }
    bool keyUp(Key k) const { return up_.test(index(k)); }
    // The back key (escape on a desktop, the phone's back key) went down this frame.
    bool backPressed() const { return keyDown(Key::Escape) || keyDown(Key::Back); }
    const std::vector<Touch>& touches() const { return touches_; }
    // The gamepad's left and right sticks, each axis in [-1, 1] (y up).
    glm::vec2 leftStick() const { return leftStick_; }
    glm::vec2 rightStick() const { return rightStick_; }
    // Pixels of the screen the touches refer to.
    glm::vec2 screenSize() const { return screenSize_; }

    // Feeding, between frames.
    void queueKeyDown(Key k);
    void queueKeyUp(Key k);
    // A key that goes down and comes back up before the next frame: one press.
    void tapKey(Key k) {
        queueKeyDown(k);
        queueKeyUp(k);
    }
    void queueTouch(const Touch& t) { queuedTouches_.push_back(t); }
    void setSticks(glm::vec2 left, glm::vec2 right) {
        leftStick_ = left;
        rightStick_ = right;
    }
    void setScreenSize(glm::vec2 size) { screenSize_ = size; }

    // Turns what was queued into this frame's snapshot (the frame's input phase).
    void beginFrame();

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    using Keys = std::bitset<static_cast<std::size_t>(Key::Count)>;
    Keys down_, held_, up_, queuedDown_, queuedUp_;
    std::vector<Touch> touches_, queuedTouches_;
    glm::vec2 leftStick_{0.0f}, rightStick_{0.0f};
    glm::vec2 screenSize_{1280.0f, 720.0f};
};

}  // namespace iron
