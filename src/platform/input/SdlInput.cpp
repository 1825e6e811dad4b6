/*
 * Translates SDL events into queued keys, buttons, touches and stick positions on the world's
 * InputState. handle() picks the event type and passes it to Impl, which remembers what is held on
 * each pad, which fingers are down and whether the mouse is pressed. That memory filters out
 * repeats and stray releases, and lets several pads act as one. Losing focus or going to the
 * background clears it together with the InputState. The window size must be kept current, because
 * finger positions are scaled by it.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/KeyBinding.h"

namespace iron {

namespace {

// Scancodes name positions on the keyboard, so WASD stays in the same place on other layouts. The
// ranges rely on Key listing its letters and the digits 1 to 9 in the same order as SDL: D is
// three past A on both sides.
std::optional<Key> keyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_KP_1));
    }
    switch (code) {
        // SDL puts 0 after 9, outside the range that starts at 1, so it is handled apart.
        case SDL_SCANCODE_0:
        case SDL_SCANCODE_KP_0:
            return Key::Num0;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_AC_BACK:
            return Key::Back;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        // Left and right modifiers share one key, so bindings cannot tell them apart.
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return Key::LeftCtrl;
        default:
            return std::nullopt;
    }
}

// Triggers are missing here because SDL reports them as axes; axis() turns them into buttons.
std::optional<GamepadButton> buttonOf(std::uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

// The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
float axisValue(std::int16_t v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// A trigger (or the stick in one direction) reads as pressed past this much and let go below the
// lower mark, so one resting near half-way does not chatter.
constexpr float kTriggerDown = 0.5f;
constexpr float kTriggerUp = 0.4f;

}  // namespace

struct SdlInput::Impl {
    struct Pad {
        SDL_GameController* controller = nullptr;  // null for a pad this translator did not open
        // Stick positions with y pointing up, the opposite of SDL.
        glm::vec2 left{0.0f}, right{0.0f};
        // Kept per pad, so a button shared by two pads comes up when the last one lets go.
        std::vector<GamepadButton> held;
    };

    World& world;
    // Used until setWindowSize is called.
    glm::vec2 windowSize{1280.0f, 720.0f};
    // Keyed by SDL's instance id. Looking up an unknown id creates an entry, so events from a pad
    // not opened here still work, though it is not counted as connected.
    std::map<SDL_JoystickID, Pad> pads;
    // The pad that last sent a button or axis event; unplugging it centres the sticks.
    std::optional<SDL_JoystickID> lastPad;
    // Maps SDL's device and finger pair to the small id used in touches, for as long as that
    // finger is down.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    bool mouseDown = false;

    explicit Impl(World& w) : world(w) {}
    ~Impl() {
        for (auto& [id, pad] : pads) {
            if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
        }
    }

    InputState& input() { return world.input(); }

    void key(const SDL_KeyboardEvent& e, bool down) {
        // Auto-repeat would otherwise queue more presses while a key is held.
        if (e.repeat != 0) return;
        const std::optional<Key> k = keyOf(e.keysym.scancode);
        if (!k) return;
        if (down) input().queueKeyDown(*k);
        else input().queueKeyUp(*k);
    }

    void touch(int id, glm::vec2 at, Touch::Phase phase) { input().queueTouch(Touch{id, at, phase}); }

    int fingerId(SDL_TouchID device, SDL_FingerID finger) {
        const auto key = std::make_pair(device, finger);
        if (auto it = fingers.find(key); it != fingers.end()) return it->second;
        // The smallest id no finger on the screen holds, so ids stay small and readable.
        int id = InputState::kMouseFinger + 1;
        while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& f) { return f.second == id; })) ++id;
        fingers.emplace(key, id);
        return id;
    }

    void finger(const SDL_TouchFingerEvent& e, Touch::Phase phase) {
        if (e.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of a mouse event
        const auto key = std::make_pair(e.touchId, e.fingerId);
        // A move or lift without a known start is dropped. This happens to fingers still on the
        // screen after releaseAll() has forgotten them.
        if (phase != Touch::Phase::Began && fingers.find(key) == fingers.end()) return;
        const int id = fingerId(e.touchId, e.fingerId);
        // SDL gives finger positions as fractions of the window: (0.5, 0.25) in a 1280 by 720
        // window becomes (640, 180). Mouse positions already come in window units.
        touch(id, glm::vec2(e.x, e.y) * windowSize, phase);
        // Frees the id for the next finger, after the lift has been queued with it.
        if (phase == Touch::Phase::Ended) fingers.erase(key);
    }

    // Map references survive later insertions, so callers may keep the result while other pads are
    // added.
    Pad& pad(SDL_JoystickID id) {
        lastPad = id;
        return pads[id];
    }

    // InputState takes one pair of sticks, so the pad whose stick moved last is the one shown.
    void showSticks(SDL_JoystickID id) {
        const Pad& p = pads[id];
        input().setSticks(p.left, p.right);
    }

    void padButton(SDL_JoystickID id, GamepadButton b, bool down) {
        Pad& p = pad(id);
        const bool wasHeld = std::find(p.held.begin(), p.held.end(), b) != p.held.end();
        // Drops a press of a button already held and a release of one that is not, such as the
        // late release after releaseAll().
        if (down == wasHeld) return;
        if (down) {
            p.held.push_back(b);
            input().queueButtonDown(b);
        } else {
            // The button must leave this pad's list before the check below, or the pad would find
            // its own press. With A held on two pads, letting go of one queues nothing and letting
            // go of the other queues the release.
            std::erase(p.held, b);
            if (!heldByAnyPad(b)) input().queueButtonUp(b);
        }
    }

    bool heldByAnyPad(GamepadButton b) const {
        return std::any_of(pads.begin(), pads.end(), [&](const auto& entry) {
            return std::find(entry.second.held.begin(), entry.second.held.end(), b) != entry.second.held.end();
        });
    }

    void axis(const SDL_ControllerAxisEvent& e) {
        Pad& p = pad(e.which);
        const float v = axisValue(e.value);
        switch (e.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX:
                p.left.x = v;
                break;
            case SDL_CONTROLLER_AXIS_LEFTY:
                p.left.y = -v;
                break;  // SDL's y grows downwards
            case SDL_CONTROLLER_AXIS_RIGHTX:
                p.right.x = v;
                break;
            case SDL_CONTROLLER_AXIS_RIGHTY:
                p.right.y = -v;
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                // Triggers rest at 0 and are not part of either stick, so they return before the
                // stick code.
                threshold(e.which, GamepadButton::LeftTrigger, v);
                return;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                threshold(e.which, GamepadButton::RightTrigger, v);
                return;
            default:
                return;
        }
        // The left stick also acts as four buttons. A diagonal such as (0.7, 0.7) holds StickRight
        // and StickUp together. Right stick events pass through here too, but with an unchanged
        // left stick they change nothing.
        const glm::vec2 left = p.left;
        threshold(e.which, GamepadButton::StickRight, left.x);
        threshold(e.which, GamepadButton::StickLeft, -left.x);
        threshold(e.which, GamepadButton::StickUp, left.y);
        threshold(e.which, GamepadButton::StickDown, -left.y);
        showSticks(e.which);
    }

    // Between the two marks the state stays as it was: readings of 0.3, 0.55, 0.45 and 0.39 give
    // up, down, still down and up. In raw trigger values, 16384 presses and 13106 lets go. A stick
    // pushed the opposite way gives a negative value, which also lets go.
    void threshold(SDL_JoystickID id, GamepadButton b, float v) {
        const std::vector<GamepadButton>& held = pads[id].held;
        const bool isHeld = std::find(held.begin(), held.end(), b) != held.end();
        if (!isHeld && v > kTriggerDown) padButton(id, b, true);
        else if (isHeld && v < kTriggerUp) padButton(id, b, false);
    }

    void added(int deviceIndex) {
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (c == nullptr) {
            world.log().info(std::string("gamepad ") + std::to_string(deviceIndex) + " could not be opened: " + SDL_GetError());
            return;
        }
        // The added event carries a device index, while later events carry the instance id, so the
        // pad is stored under the latter.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        Pad& p = pads[id];
        if (p.controller != nullptr) {
            // SDL announces pads plugged in before start-up once more; keep the first handle.
            SDL_GameControllerClose(c);
            return;
        }
        // The entry may already exist without a handle if events from this pad came earlier; it
        // then keeps its state and starts to count.
        p.controller = c;
        const char* name = SDL_GameControllerName(c);
        world.log().info(std::string("gamepad connected: ") + (name != nullptr ? name : "unnamed"));
        input().setGamepadCount(openPads());
    }

    void removed(SDL_JoystickID id) {
        auto it = pads.find(id);
        if (it == pads.end()) return;
        // Copied because the entry is erased before its buttons are let go. The erase has to come
        // first so that heldByAnyPad() looks at the remaining pads alone.
        const std::vector<GamepadButton> held = it->second.held;
        if (it->second.controller != nullptr) SDL_GameControllerClose(it->second.controller);
        pads.erase(it);
        // A pad pulled out mid-press lets go: its buttons come up and its sticks centre.
        for (GamepadButton b : held) {
            if (!heldByAnyPad(b)) input().queueButtonUp(b);
        }
        // If another pad was used last, its stick positions are the ones showing and stay
        // untouched.
        if (lastPad == id) {
            lastPad.reset();
            input().setSticks(glm::vec2(0.0f), glm::vec2(0.0f));
        }
        world.log().info("gamepad disconnected");
        input().setGamepadCount(openPads());
    }

    int openPads() const {
        return static_cast<int>(
            std::count_if(pads.begin(), pads.end(), [](const auto& p) { return p.second.controller != nullptr; }));
    }

    // Clears this translator's memory along with the InputState. If the held lists were kept, the
    // next real press would look like a repeat and be dropped. Pads stay open, and a trigger still
    // pulled reads as pressed again at its next axis event past the mark.
    void releaseAll() {
        input().releaseAll();
        mouseDown = false;
        fingers.clear();
        for (auto& [id, p] : pads) {
            p.held.clear();
            p.left = p.right = glm::vec2(0.0f);
        }
    }
};

SdlInput::SdlInput(World& world) : impl_(std::make_unique<Impl>(world)) { impl_->input().setScreenSize(impl_->windowSize); }

SdlInput::~SdlInput() = default;

// Both copies must change together, so that scaled finger positions match the screen size the
// InputState knows.
void SdlInput::setWindowSize(glm::vec2 size) {
    impl_->windowSize = size;
    impl_->input().setScreenSize(size);
}

int SdlInput::gamepadCount() const { return impl_->openPads(); }

// Returns true for events that belong to input, even when they have no effect, such as a key
// repeat or an unmapped pad button. False leaves the event to the caller.
bool SdlInput::handle(const SDL_Event& event) {
    Impl& m = *impl_;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            m.key(event.key, event.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& e = event.button;
            // SDL also sends made-up mouse events for touches. The finger events already cover
            // those, so taking both would press twice.
            if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return false;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // After a focus loss the mouse counts as up, so the real release that follows queues
            // no second end.
            if (down == m.mouseDown) return true;
            m.mouseDown = down;
            m.touch(InputState::kMouseFinger, {static_cast<float>(e.x), static_cast<float>(e.y)},
                    down ? Touch::Phase::Began : Touch::Phase::Ended);
            return true;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& e = event.motion;
            // Movement without the left button down is hovering, which has no touch equivalent.
            if (e.which == SDL_TOUCH_MOUSEID || !m.mouseDown) return false;
            m.touch(InputState::kMouseFinger, {static_cast<float>(e.x), static_cast<float>(e.y)}, Touch::Phase::Moved);
            return true;
        }
        case SDL_FINGERDOWN:
            m.finger(event.tfinger, Touch::Phase::Began);
            return true;
        case SDL_FINGERMOTION:
            m.finger(event.tfinger, Touch::Phase::Moved);
            return true;
        case SDL_FINGERUP:
            m.finger(event.tfinger, Touch::Phase::Ended);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index; in the other controller events it is the instance
            // id.
            m.added(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            m.removed(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto b = buttonOf(event.cbutton.button)) {
                m.padButton(event.cbutton.which, *b, event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            m.axis(event.caxis);
            return true;
        case SDL_WINDOWEVENT:
            // SDL sends this event for resizes by the program as well as by the user.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                setWindowSize({static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)});
                return true;
            }
            // Releases that happen while another window has the focus may not arrive, which would
            // leave keys stuck down.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                m.releaseAll();
                return true;
            }
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            m.releaseAll();
            return true;
        default:
            return false;
    }
}

// The world's services and the caller share ownership. The translator keeps a reference to the
// world, so the world must still exist whenever events are handled.
std::shared_ptr<SdlInput> installInput(World& world) {
    auto input = std::make_shared<SdlInput>(world);
    world.services().provide<SdlInput>(input);
    return input;
}

// Fetches the size directly, for when no resize event has reported it. SDL_GetWindowSize uses the
// same units as mouse events, which can differ from drawable pixels on high-density screens.
// Without an installed SdlInput or a window, nothing happens.
void tellInputTheWindowSize(World& world, SDL_Window* window) {
    SdlInput* input = world.services().find<SdlInput>();
    if (input == nullptr || window == nullptr) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    input->setWindowSize({static_cast<float>(w), static_cast<float>(h)});
}

}  // namespace iron
