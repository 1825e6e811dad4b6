/*
 * Carries out the changes to an object that its world must know about, and looks up or messages
 * its components through handles. Renaming, tagging, activating and adding components all go
 * through the world.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/World.h"

namespace iron {

SceneObject::SceneObject(World& world, ObjectRef self, std::string name)
    : world_(&world), self_(self), name_(std::move(name)), transform_(*this) {}

void SceneObject::setName(std::string name) {
    // The object leaves the index while it still has its old name, and returns under the new one.
    world_->unindexObject(*this);
    name_ = std::move(name);
    world_->indexObject(*this);
}

void SceneObject::setTag(std::string tag) {
    world_->unindexObject(*this);
    tag_ = std::move(tag);
    world_->indexObject(*this);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (active) world_->activateSubtree(*this);
    else world_->deactivateSubtree(*this);
}

ComponentHandle SceneObject::findComponent(std::string_view typeName) const {
    for (const ComponentHandle& h : components_) {
        if (Component* c = h.get(); c != nullptr && c->type().name == typeName) return h;
    }
    return {};
}

ComponentHandle SceneObject::addComponent(const ComponentType& type) { return world_->newComponent(*this, type); }

void SceneObject::sendMessage(std::string_view method, const MethodArg& arg) {
    // Loops over a copy because a called method may add or remove components; each handle is
    // resolved just before use.
    for (const ComponentHandle& h : std::vector<ComponentHandle>(components_)) {
        Component* c = h.get();
        if (c != nullptr && c->type().findMethod(method) != nullptr) world_->callMethod(*c, method, arg);
    }
}

}  // namespace iron
