/*
 * Keeps subscriptions in one list in order of arrival and sends each event down it, running every
 * handler through the world's dispatch on behalf of its subscriber. Tokens come from a counter
 * that only goes up, so an old token cannot end a newer subscription.
 */
#include "platform/packages/JoystickEvents.h"

#include <algorithm>
#include <memory>

namespace iron {

JoystickEvents& JoystickEvents::of(World& world) { return world.services().get<JoystickEvents>(); }

JoystickEvents::Token JoystickEvents::subscribe(const Component& subscriber, Handler handler) {
    const Token token = next_++;
    entries_.push_back({token, subscriber.handle(), std::move(handler)});
    return token;
}

void JoystickEvents::unsubscribe(Token token) {
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

void JoystickEvents::publish(const JoystickEvent& event) {
    std::erase_if(entries_, [](const Entry& e) { return e.subscriber.get() == nullptr; });
    // Handlers may subscribe or unsubscribe while the event goes round: walk a copy, and skip
    // whoever left before their turn came.
    const std::vector<Entry> round = entries_;
    // The copy also keeps a handler's function alive while it unsubscribes itself. Whoever
    // subscribes during the round first hears the next event.
    for (const Entry& e : round) {
        const bool still = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.token == e.token; });
        Component* c = e.subscriber.get();
        if (!still || c == nullptr) continue;
        c->world().dispatch(*c, event.kind == JoystickEvent::Kind::Move ? "onJoystickMove" : "onJoystickMoveEnd",
                            [&] { e.handler(event); });
    }
}

}  // namespace iron
