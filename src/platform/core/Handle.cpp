/*
 * Follows weak handles by asking their World for the target on each use, giving null or
 * MissingReference when there is none. The World is held by raw pointer, so it must outlive any
 * handle that is followed.
 */
#include "platform/core/Handle.h"

#include "platform/core/World.h"

namespace iron {

SceneObject* ObjectRef::get() const { return world_ != nullptr ? world_->get(*this) : nullptr; }

SceneObject& ObjectRef::operator*() const {
    SceneObject* o = get();
    // A null world means the reference was never set, and any other failure means its target is
    // gone, hence two messages.
    if (o == nullptr) {
        throw MissingReference(empty() ? "a reference to an object was never set"
                                       : "the referenced object has been destroyed");
    }
    return *o;
}

Component* ComponentHandle::get() const { return world_ != nullptr ? world_->get(*this) : nullptr; }

ObjectRef ComponentHandle::object() const {
    Component* c = get();
    return c != nullptr ? c->objectRef() : ObjectRef();
}

void throwMissingComponent(const char* typeName) {
    throw MissingReference(std::string("a reference to a component (") + typeName + ") is not set or was destroyed");
}

}  // namespace iron
