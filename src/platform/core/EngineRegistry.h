#pragma once
// The engine registry: one place for the world's engine systems and services. The app (or a test,
// through the world builder) provides them; components and other systems find them by type, and
// a missing one reads as a missing reference.
//
// Members that are `System`s also take part in the frame, in the order they were provided (the
// phases' place in the frame: World.h; the engine's systems' order: app/run/EngineSystems.h):
//   inputPhase   phase 4, after the frame's input snapshot is taken (hit tests, key bindings)
//   physicsStep  each fixed step, after the components' physics-step handlers
//   frameEnd     the end of World::step, after destructions and a scene change (audio, physics)
//   render       the app's render phase, after World::step (the renderer draws the world)
//   overlay      after render (the ui draws its widgets and runs World::drawOverlay)

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Viewport.h"

namespace iron {

class World;

// An engine subsystem that hooks the frame's phases; every hook is optional.
class System {
public:
    virtual ~System() = default;
    virtual void inputPhase(World&) {}
    // One fixed physics step of `dt` seconds.
    virtual void physicsStep(World&, float /*dt*/) {}
    virtual void frameEnd(World&) {}
    virtual void render(World&, const Viewport&) {}
    virtual void overlay(World&, const Viewport&) {}
};

class EngineRegistry {
public:
    // Makes `member` the one of type T, replacing an earlier one in its place in the order.
    template <class T>
    void provide(std::shared_ptr<T> member);
    // Adds a system under its own dynamic type (replacing one of that type).
    void addSystem(std::shared_ptr<System> system);
    // The member of type T, else the first system that is a T; nullptr when there is none.
    template <class T>
    T* find() const;
    // The same; throws MissingReference when there is none.
    template <class T>
    T& get() const;
    // The member provided as type T, shared (for a holder that keeps it weakly); null when none.
    template <class T>
    std::shared_ptr<T> shared() const;
    // Every system that is a T, in order (the app's event handlers, say).
    template <class T>
    std::vector<T*> all() const;
    template <class T>
    void remove();
    std::size_t size() const { return members_.size(); }

    // The phases: each system's hook, in order. Members provided or removed during a phase are
    // seen from the next one on.
    void runInputPhase(World& world);
    void runPhysicsStep(World& world, float dt);
    void runFrameEnd(World& world);
    void runRender(World& world, const Viewport& viewport);
    void runOverlay(World& world, const Viewport& viewport);

    // Drops every member, the last provided first.
    void clear();

private:
    struct Member {
        std::type_index type;
        std::shared_ptr<void> object;
        System* system;  // the same object when it is a System
    };
    void put(std::type_index type, std::shared_ptr<void> object, System* system);
    template <class F>
    void eachSystem(F&& f);

    std::vector<Member> members_;
};

template <class T>
void EngineRegistry::provide(std::shared_ptr<T> member) {
    System* system = nullptr;
    if constexpr (std::is_base_of_v<System, T>) system = member.get();
    put(typeid(T), std::static_pointer_cast<void>(std::move(member)), system);
}

template <class T>
T* EngineRegistry::find() const {
    for (const Member& m : members_) {
        if (m.type == typeid(T)) return static_cast<T*>(m.object.get());
    }
    if constexpr (std::is_polymorphic_v<T>) {
        for (const Member& m : members_) {
            if (m.system == nullptr) continue;
            if (T* t = dynamic_cast<T*>(m.system)) return t;
        }
    }
    return nullptr;
}

template <class T>
T& EngineRegistry::get() const {
    if (T* t = find<T>()) return *t;
    throw MissingReference(std::string("no service of type ") + typeid(T).name());
}

template <class T>
std::shared_ptr<T> EngineRegistry::shared() const {
    for (const Member& m : members_) {
        if (m.type == typeid(T)) return std::static_pointer_cast<T>(m.object);
    }
    return nullptr;
}

template <class T>
std::vector<T*> EngineRegistry::all() const {
    std::vector<T*> out;
    for (const Member& m : members_) {
        if (m.system == nullptr) continue;
        if (T* t = dynamic_cast<T*>(m.system)) out.push_back(t);
    }
    return out;
}

template <class T>
void EngineRegistry::remove() {
    std::erase_if(members_, [](const Member& m) { return m.type == typeid(T); });
}

template <class F>
void EngineRegistry::eachSystem(F&& f) {
    // By index with the member held: a hook may provide or remove members.
    const std::size_t count = members_.size();
    for (std::size_t i = 0; i < count && i < members_.size(); ++i) {
        if (members_[i].system == nullptr) continue;
        std::shared_ptr<void> keep = members_[i].object;
        f(*members_[i].system);
    }
}

}  // namespace iron
