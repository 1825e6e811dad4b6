#pragma once
// A named on-screen joystick: an axis pair in [-1, 1] driven by a touch or mouse drag that starts
// in its screen area, by WASD and the arrow keys, by a gamepad's left stick, or by code. Each
// frame it moves the object it controls (set in the scene): the vertical axis translates it along
// its own forward axis or along the world's up axis, at `verticalSpeed`; the horizontal axis turns
// it about the world's up axis at `turnSpeed`. While held it publishes a Move event every frame
// and, when let go, one MoveEnd (JoystickEvents.h).

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Overlay.h"
#include "platform/core/ComponentKit.h"
#include "platform/core/Input.h"

namespace iron {

// What the vertical axis does to the controlled object.
enum class VerticalMode {
    Forward = 0,  // translate in its own axes, along z
    WorldUp = 1,  // translate in world axes, along y
};

// What the horizontal axis does to the controlled object.
enum class HorizontalMode {
    Turn = 0,    // turn about the world's y axis
    None = 1,    // nothing (the axis is still read and published)
    Strafe = 2,  // translate in its own axes, along x
};

class TouchJoystick : public Component {
public:
    std::string joystickName = "joystick";
    ObjectRef controlled;  // the object it moves; none moves nothing
    VerticalMode verticalMode = VerticalMode::Forward;
    float verticalSpeed = 10.0f;  // units per second at full deflection
    HorizontalMode horizontalMode = HorizontalMode::Turn;
    float turnSpeed = 90.0f;                 // degrees per second at full deflection
    float strafeSpeed = 10.0f;               // units per second, for Strafe
    glm::vec4 area{0.0f, 0.5f, 0.5f, 0.5f};  // screen part that takes touches: left, top, width, height (fractions)
    // Drag for full deflection, in pixels of the 1280x720 layout: scaled with the screen as the
    // widgets are (match 0.5), so the stick is as big beside the buttons on any screen.
    float radius = 100.0f;
    float sizeScale = 1.0f;  // the player's stick size (1: as authored)
    float deadZone = 0.15f;                  // of the gamepad stick
    bool useKeys = true;                     // WASD and arrows
    bool useGamepad = true;
    Sprite background;  // drawn under the stick when set, while game time runs
    Sprite knob;

    // The axis pair: x horizontal, y vertical.
    glm::vec2 axes() const { return axes_; }
    float horizontal() const { return axes_.x; }
    float vertical() const { return axes_.y; }
    // The radius in pixels of a screen of this size.
    float pixelRadius(glm::vec2 screen) const;
    // Held by a touch, keys, the stick or code.
    bool held() const { return held_; }

    // Holds the stick at these axes (clamped to [-1, 1]) until release(); a touch still wins.
    void setAxes(glm::vec2 axes);
    void setHorizontal(float value);
    void setVertical(float value);
    void release();
    // The two vertical-axis settings the flying forms switch between.
    void setVerticalForward() { verticalMode = VerticalMode::Forward; }
    void setVerticalWorldUp() { verticalMode = VerticalMode::WorldUp; }
    void setVerticalSpeed(float speed) { verticalSpeed = speed; }

    // The joystick of this name on an active object, or a null handle.
    static Ref<TouchJoystick> find(const World& world, std::string_view name);

    void onFrame();
    void onDisable();
    void onOverlay(Overlay& overlay);
    static void describe(TypeBuilder<TouchJoystick>& t);

private:
    glm::vec2 readTouch(const InputState& input);
    glm::vec2 readKeys(const InputState& input) const;
    glm::vec2 readStick(const InputState& input) const;
    void moveControlled(float dt);
    void publish(bool end);

    glm::vec2 axes_{0.0f};
    bool held_ = false;
    bool codeHeld_ = false;
    glm::vec2 codeAxes_{0.0f};
    int touchId_ = -1;  // the finger that holds the stick, or -1
    glm::vec2 touchOrigin_{0.0f};
    glm::vec2 inputScreen_{0.0f};  // the input's screen size, in the touches' units
    glm::vec2 touchAt_{0.0f};
};

}  // namespace iron
