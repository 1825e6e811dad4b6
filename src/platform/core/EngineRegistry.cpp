#include "platform/core/EngineRegistry.h"

namespace iron {

void EngineRegistry::put(std::type_index type, std::shared_ptr<void> object, System* system) {
    for (Member& m : members_) {
        if (m.type == type) {
            m.object = std::move(object);
            m.system = system;
            return;
        }
    }
    members_.push_back({type, std::move(object), system});
}

void EngineRegistry::addSystem(std::shared_ptr<System> system) {
    if (!system) return;
    System* raw = system.get();
    // Kept as the whole object, not its System part, so find<T> for its own type casts the
    // right address when T derives from more than System.
    void* whole = dynamic_cast<void*>(raw);
    put(typeid(*raw), std::shared_ptr<void>(std::move(system), whole), raw);
}

void EngineRegistry::runInputPhase(World& world) {
    eachSystem([&](System& s) { s.inputPhase(world); });
}

void EngineRegistry::runPhysicsStep(World& world, float dt) {
    eachSystem([&](System& s) { s.physicsStep(world, dt); });
}

void EngineRegistry::runFrameEnd(World& world) {
    eachSystem([&](System& s) { s.frameEnd(world); });
}

void EngineRegistry::runRender(World& world, const Viewport& viewport) {
    eachSystem([&](System& s) { s.render(world, viewport); });
}

void EngineRegistry::runOverlay(World& world, const Viewport& viewport) {
    eachSystem([&](System& s) { s.overlay(world, viewport); });
}

void EngineRegistry::clear() {
    while (!members_.empty()) {
        Member last = std::move(members_.back());
        members_.pop_back();
    }
}

}  // namespace iron
