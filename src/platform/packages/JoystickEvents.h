#pragma once
// The stream of joystick events: every TouchJoystick publishes a Move event each frame it is held
// and one MoveEnd when it is let go; any component may listen. Found on the world as a service
// (installed with the engine's systems, EngineSystems.h).
//
//   token_ = JoystickEvents::of(world()).subscribe(*this, [this](const JoystickEvent& e) { ... });
//   ...
//   JoystickEvents::of(world()).unsubscribe(token_);
//
// A handler runs as a handler of its subscriber: a missing reference in it becomes one log line,
// and a subscriber that was destroyed without unsubscribing is dropped.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.h"

namespace iron {

struct JoystickEvent {
    enum class Kind { Move, MoveEnd };
    Kind kind = Kind::Move;
    std::string joystickName;  // the joystick's `joystickName`
    glm::vec2 axis{0.0f};      // x horizontal, y vertical, each in [-1, 1]; (0, 0) on MoveEnd

    float horizontal() const { return axis.x; }
    float vertical() const { return axis.y; }
};

class JoystickEvents {
public:
    using Token = std::uint64_t;
    using Handler = std::function<void(const JoystickEvent&)>;

    // The world's stream (installed with the engine's systems).
    static JoystickEvents& of(World& world);

    // Calls `handler` for every event from now on; the token ends it.
    Token subscribe(const Component& subscriber, Handler handler);
    // Ends a subscription; an unknown or spent token does nothing.
    void unsubscribe(Token token);
    // Sends an event to every subscriber, in the order they subscribed.
    void publish(const JoystickEvent& event);
    std::size_t subscriberCount() const { return entries_.size(); }

private:
    struct Entry {
        Token token;
        ComponentHandle subscriber;
        Handler handler;
    };
    std::vector<Entry> entries_;
    Token next_ = 1;
};

}  // namespace iron
