#pragma once
// Weak handles to scene objects and components: a slot index and a generation. A handle whose
// target was destroyed reads as null; dereferencing a null handle throws MissingReference, which
// the dispatcher turns into one log line.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace iron {

class World;
class SceneObject;
class Component;

// Thrown when game code follows a handle or reference that leads nowhere.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

// A weak handle to a scene object.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(World* world, std::uint32_t index, std::uint32_t generation)
        : world_(world), index_(index), generation_(generation) {}

    // The object, or nullptr once it is destroyed (or for an empty handle).
    SceneObject* get() const;
    // True while the object exists.
    explicit operator bool() const { return get() != nullptr; }
    // The object; throws MissingReference when it is gone.
    SceneObject& operator*() const;
    SceneObject* operator->() const { return &**this; }

    World* world() const { return world_; }
    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return generation_; }
    // True for a handle that was never set (as opposed to one whose object was destroyed).
    bool empty() const { return world_ == nullptr; }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
        return a.world_ == b.world_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }

private:
    World* world_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// An untyped weak handle to a component.
class ComponentHandle {
public:
    ComponentHandle() = default;
    ComponentHandle(World* world, std::uint32_t index, std::uint32_t generation)
        : world_(world), index_(index), generation_(generation) {}

    // The component, or nullptr once it is destroyed.
    Component* get() const;
    explicit operator bool() const { return get() != nullptr; }
    // The object the component sits on (a null handle when the component is gone).
    ObjectRef object() const;

    World* world() const { return world_; }
    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return generation_; }
    bool empty() const { return world_ == nullptr; }

    friend bool operator==(const ComponentHandle& a, const ComponentHandle& b) {
        return a.world_ == b.world_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }

protected:
    World* world_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// Names the missing type in MissingReference messages.
[[noreturn]] void throwMissingComponent(const char* typeName);

// A typed weak handle to a component of type T.
template <class T>
class Ref : public ComponentHandle {
public:
    Ref() = default;
    explicit Ref(const ComponentHandle& h) : ComponentHandle(h) {}

    // The component, or nullptr once it is gone (or when the handle holds another type).
    T* get() const { return dynamic_cast<T*>(ComponentHandle::get()); }
    explicit operator bool() const { return get() != nullptr; }
    T& operator*() const {
        T* t = get();
        if (t == nullptr) throwMissingComponent(typeid(T).name());
        return *t;
    }
    T* operator->() const { return &**this; }
};

}  // namespace iron
