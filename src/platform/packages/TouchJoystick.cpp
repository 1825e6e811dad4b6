/*
 * Merges four input sources into one axis pair, `axes_`, without blending: a finger wins over axes
 * held by code, those over keys, and keys over the gamepad stick. onFrame reads the touch first,
 * because readTouch updates `touchId_`, which decides whether the finger counts. The chosen pair
 * then moves the controlled object and goes out as an event. onOverlay draws from the same state
 * and needs the input screen size that readTouch stored.
 */
#include "platform/packages/TouchJoystick.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/packages/JoystickEvents.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"

namespace iron {

namespace {
glm::vec2 clampAxes(glm::vec2 v) { return glm::clamp(v, glm::vec2(-1.0f), glm::vec2(1.0f)); }

bool inside(glm::vec2 p, glm::vec2 topLeft, glm::vec2 size) {
    // The right and bottom edges are excluded, so two areas side by side never both claim a point
    // on their shared border.
    return p.x >= topLeft.x && p.y >= topLeft.y && p.x < topLeft.x + size.x && p.y < topLeft.y + size.y;
}
}  // namespace

// Without a finger on the stick the new axes are readable at once, before the next onFrame. With
// one, they are only stored, and take over when the finger lifts. Holding (0, 0) still counts as
// holding and shuts out keys and gamepad.
void TouchJoystick::setAxes(glm::vec2 axes) {
    codeHeld_ = true;
    codeAxes_ = clampAxes(axes);
    if (touchId_ < 0) axes_ = codeAxes_;
}

// Keeps the other axis that code already holds: setHorizontal(0.5) followed by setVertical(1)
// holds (0.5, 1).
void TouchJoystick::setHorizontal(float value) { setAxes({value, codeHeld_ ? codeAxes_.y : 0.0f}); }

void TouchJoystick::setVertical(float value) { setAxes({codeHeld_ ? codeAxes_.x : 0.0f, value}); }

// Leaves `axes_` and `held_` alone; the next onFrame passes the stick to another source or
// publishes the MoveEnd.
void TouchJoystick::release() {
    codeHeld_ = false;
    codeAxes_ = glm::vec2(0.0f);
}

// Follows one finger from landing to lifting and returns its drag as axes of length at most 1. A
// finger that lands outside the area and slides in does not take the stick, while the holding
// finger may leave the area and keep it.
glm::vec2 TouchJoystick::readTouch(const InputState& input) {
    const glm::vec2 screen = input.screenSize();
    inputScreen_ = screen;
    const glm::vec2 topLeft{area.x * screen.x, area.y * screen.y};
    const glm::vec2 size{area.z * screen.x, area.w * screen.y};
    const UiInput* ui = UiInput::find(world());
    const auto takenByDialog = [&](int finger) { return ui != nullptr && ui->takenByDialog(finger); };
    for (const Touch& t : input.touches()) {
        if (touchId_ < 0) {
            // A finger that lands on a control (its whole touch area) presses it and never steers.
            if (t.phase == Touch::Phase::Began && inside(t.position, topLeft, size) && !takenByDialog(t.id) &&
                !hitTest(layoutUi(world(), screen), t.position, screen)) {
                // The landing point becomes the stick's centre, so the deflection starts at zero
                // wherever in the area the finger comes down.
                touchId_ = t.id;
                touchOrigin_ = touchAt_ = t.position;
            }
        } else if (t.id == touchId_) {
            // Once the finger is gone, a touch further on in the same list can take the stick
            // within this frame.
            if (t.phase == Touch::Phase::Ended) touchId_ = -1;
            else touchAt_ = t.position;
        }
    }
    if (touchId_ < 0) return glm::vec2(0.0f);
    // Screen y grows downwards; the stick's vertical axis grows upwards.
    glm::vec2 d = (touchAt_ - touchOrigin_) / std::max(pixelRadius(screen), 1.0f);
    d.y = -d.y;
    const float length = glm::length(d);
    // Limits the length rather than each axis, which keeps the drag's direction: with a radius of
    // 100, a drag of 300 right and 400 up gives (3, 4), length 5, and becomes (0.6, 0.8).
    return length > 1.0f ? d / length : d;
}

// Serves both the drag and the drawing, each with its own screen size, so the ring shows the
// distance that means full deflection.
float TouchJoystick::pixelRadius(glm::vec2 screen) const {
    return radius * std::max(sizeScale, 0.1f) * canvasScale(screen, {1280.0f, 720.0f}, 0.5f);
}

// Opposite keys cancel to zero, which onFrame takes as no keys held. Diagonals are not shortened:
// W with D gives (1, 1).
glm::vec2 TouchJoystick::readKeys(const InputState& input) const {
    glm::vec2 v{0.0f};
    if (input.keyHeld(Key::D) || input.keyHeld(Key::Right)) v.x += 1.0f;
    if (input.keyHeld(Key::A) || input.keyHeld(Key::Left)) v.x -= 1.0f;
    if (input.keyHeld(Key::W) || input.keyHeld(Key::Up)) v.y += 1.0f;
    if (input.keyHeld(Key::S) || input.keyHeld(Key::Down)) v.y -= 1.0f;
    return v;
}

glm::vec2 TouchJoystick::readStick(const InputState& input) const {
    const glm::vec2 s = clampAxes(input.leftStick());
    const float length = glm::length(s);
    // The upper limit keeps the divisor `1 - zone` above zero.
    const float zone = std::clamp(deadZone, 0.0f, 0.99f);
    // Also catches a centred stick, whose zero length must not reach the division below. With a
    // dead zone of 0.15, a push of 0.575 comes out as 0.425 / 0.85 = 0.5.
    if (length <= zone) return glm::vec2(0.0f);
    // Past the dead zone the stick starts again from 0, so small moves stay small.
    return s / length * std::min((length - zone) / (1.0f - zone), 1.0f);
}

void TouchJoystick::onFrame() {
    const InputState& input = world().input();
    const glm::vec2 touch = readTouch(input);
    bool holding = true;
    // A finger or code holds the stick even at zero deflection; keys and gamepad hold it only
    // while their axes are not zero.
    if (touchId_ >= 0) axes_ = touch;
    else if (codeHeld_) axes_ = codeAxes_;
    else if (const glm::vec2 keys = useKeys ? readKeys(input) : glm::vec2(0.0f); keys != glm::vec2(0.0f)) axes_ = keys;
    else if (const glm::vec2 stick = useGamepad ? readStick(input) : glm::vec2(0.0f); stick != glm::vec2(0.0f)) axes_ = stick;
    else holding = false;

    if (holding) {
        held_ = true;
        // Moves before publishing, so listeners to the event find the object already at this
        // frame's place.
        moveControlled(time().deltaTime);
        publish(false);
    } else {
        axes_ = glm::vec2(0.0f);
        // `held_` is still set only on the first idle frame, which limits MoveEnd to one per hold.
        if (held_) {
            held_ = false;
            publish(true);
        }
    }
}

void TouchJoystick::onDisable() {
    // A hidden joystick lets go: listeners must not go on walking with a stick nobody holds.
    touchId_ = -1;
    // A hold set by code is not cleared here: it lasts until release() and drives the stick again
    // once frames resume.
    axes_ = glm::vec2(0.0f);
    if (held_) {
        held_ = false;
        publish(true);
    }
}

void TouchJoystick::moveControlled(float dt) {
    SceneObject* target = controlled.get();
    if (target == nullptr) return;
    Transform& t = target->transform();
    const float v = axes_.y;
    if (v != 0.0f) {
        if (verticalMode == VerticalMode::WorldUp) t.translate({0.0f, v * verticalSpeed * dt, 0.0f}, Space::World);
        else t.translate({0.0f, 0.0f, v * verticalSpeed * dt}, Space::Self);
    }
    const float h = axes_.x;
    if (h != 0.0f) {
        if (horizontalMode == HorizontalMode::Turn) t.rotate({0.0f, h * turnSpeed * dt, 0.0f}, Space::World);
        else if (horizontalMode == HorizontalMode::Strafe) t.translate({h * strafeSpeed * dt, 0.0f, 0.0f}, Space::Self);
    }
}

void TouchJoystick::publish(bool end) {
    JoystickEvent e;
    e.kind = end ? JoystickEvent::Kind::MoveEnd : JoystickEvent::Kind::Move;
    e.joystickName = joystickName;
    e.axis = end ? glm::vec2(0.0f) : axes_;
    JoystickEvents::of(world()).publish(e);
}

// Walks each root's tree depth first with its own stack and skips everything below an inactive
// object. If a name occurs twice, the earlier root wins.
Ref<TouchJoystick> TouchJoystick::find(const World& world, std::string_view name) {
    // Joysticks are few; the scan happens when a component looks one up, not every frame.
    for (const ObjectRef& root : world.roots()) {
        const SceneObject* o = root.get();
        if (o == nullptr) continue;
        std::vector<const SceneObject*> stack{o};
        while (!stack.empty()) {
            const SceneObject* s = stack.back();
            stack.pop_back();
            if (!s->activeInHierarchy()) continue;
            for (const Ref<TouchJoystick>& j : s->getComponents<TouchJoystick>()) {
                if (j->joystickName == name) return j;
            }
            for (const ObjectRef& child : s->transform().children()) {
                if (const SceneObject* c = child.get()) stack.push_back(c);
            }
        }
    }
    return {};
}

void TouchJoystick::onOverlay(Overlay& overlay) {
    if (!background && !knob) return;
    // Time stands still only behind a dialog, and the stick takes no finger then: it is not shown.
    if (time().timeScale == 0.0f) return;
    const glm::vec2 screen = overlay.screenSize();
    // Touches come in the window's units, the overlay draws in pixels; on a high-density screen
    // (a phone's browser) these differ, and the ring must sit under the finger.
    const float pixelsPerUnit = inputScreen_.x > 0.0f ? screen.x / inputScreen_.x : 1.0f;
    // The ring sits where the finger landed, otherwise in the middle of the area: the default area
    // on a 1280x720 screen puts it at (320, 540).
    const glm::vec2 centre = touchId_ >= 0 ? touchOrigin_ * pixelsPerUnit
                                           : glm::vec2((area.x + area.z * 0.5f) * screen.x, (area.y + area.w * 0.5f) * screen.y);
    const float r = pixelRadius(screen);
    const glm::vec2 size{2.0f * r};
    if (background) overlay.drawTexture(centre - size * 0.5f, size, background);
    if (knob) {
        // The knob follows `axes_` from whichever source is active. It is half the ring's size,
        // and at full deflection along one axis its centre lies on the ring's edge.
        const glm::vec2 at = centre + glm::vec2(axes_.x, -axes_.y) * r;
        overlay.drawTexture(at - size * 0.25f, size * 0.5f, knob);
    }
}

// The axes and the held state are registered as computed values from getters; the registered way
// to set the axes is setHorizontal and setVertical, which keep the clamping and the hold.
void TouchJoystick::describe(TypeBuilder<TouchJoystick>& t) {
    t.name("TouchJoystick")
        .field("joystickName", &TouchJoystick::joystickName)
        .field("controlled", &TouchJoystick::controlled)
        .field("verticalMode", &TouchJoystick::verticalMode)
        .field("verticalSpeed", &TouchJoystick::verticalSpeed)
        .field("horizontalMode", &TouchJoystick::horizontalMode)
        .field("turnSpeed", &TouchJoystick::turnSpeed)
        .field("strafeSpeed", &TouchJoystick::strafeSpeed)
        .field("area", &TouchJoystick::area)
        .field("radius", &TouchJoystick::radius)
        .field("sizeScale", &TouchJoystick::sizeScale)
        .field("deadZone", &TouchJoystick::deadZone)
        .field("useKeys", &TouchJoystick::useKeys)
        .field("useGamepad", &TouchJoystick::useGamepad)
        .field("background", &TouchJoystick::background)
        .field("knob", &TouchJoystick::knob)
        .computed("horizontal", [](const TouchJoystick& j) { return j.horizontal(); })
        .computed("vertical", [](const TouchJoystick& j) { return j.vertical(); })
        .computed("held", [](const TouchJoystick& j) { return j.held(); })
        .method("setHorizontal", &TouchJoystick::setHorizontal)
        .method("setVertical", &TouchJoystick::setVertical)
        .method("release", &TouchJoystick::release)
        .method("setVerticalForward", &TouchJoystick::setVerticalForward)
        .method("setVerticalWorldUp", &TouchJoystick::setVerticalWorldUp)
        .method("setVerticalSpeed", &TouchJoystick::setVerticalSpeed);
}

}  // namespace iron
