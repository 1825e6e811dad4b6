#pragma once
// The base of every component. A component sits on one scene object; its public fields are its
// editor values, its private fields its working state. Handlers are plain public member
// functions that the type registry finds by name (onLoad, onEnable, onStart, onFrame,
// onPhysicsStep, onLateFrame, onDisable, onDestroy, onTrigger, onCollision, onOverlay); a type
// pays only for the handlers it has.

#include <string>
#include <string_view>

#include "platform/core/FieldValue.h"
#include "platform/core/Handle.h"
#include "platform/core/TimedRoutine.h"

namespace iron {

class Transform;
struct ComponentType;
struct Time;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The object this component sits on.
    SceneObject& object() const;
    ObjectRef objectRef() const { return object_; }
    // The transform of this component's object.
    Transform& transform() const;
    World& world() const { return *world_; }
    // A weak handle to this component.
    ComponentHandle handle() const { return {world_, index_, generation_}; }
    const ComponentType& type() const { return *type_; }

    // The enabled flag: a disabled component gets no frame, physics-step or late-frame calls.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The first component of type T on this component's object (null when there is none).
    template <class T>
    Ref<T> getComponent() const;

    // Calls the named method of this component after `delay` seconds of game time (a delay of 0
    // fires in the next frame). Each call schedules its own; they survive deactivation.
    void invoke(std::string_view method, float delay, MethodArg arg = {});
    // Cancels this component's pending delayed calls (of one method, or all with an empty name).
    void cancelInvoke(std::string_view method = {});
    // Starts a routine: it runs at once up to its first wait.
    void startRoutine(TimedRoutine routine);
    // Starts a routine by the name of the method that returns it.
    void startRoutine(std::string_view method, MethodArg arg = {});
    // Ends every routine of this component.
    void stopAllRoutines();

    // Writes one line to the log.
    void log(std::string_view line) const;
    // Writes one line of the kind written every frame: on the console and in the file only when
    // the run is verbose.
    void logDebug(std::string_view line) const;
    // The world's clock.
    const Time& time() const;

private:
    friend class World;
    World* world_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
    ObjectRef object_;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool loaded_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
};

}  // namespace iron
