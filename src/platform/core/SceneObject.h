#pragma once
// An entity of the loaded scene: a name, a tag, an active flag, a transform and components.
// Objects live in the world's store and are reached through ObjectRef handles.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldValue.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace iron {

struct ComponentType;

class SceneObject {
public:
    SceneObject(World& world, ObjectRef self, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);

    // The object's own flag.
    bool activeSelf() const { return activeSelf_; }
    // Active itself and all its ancestors active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs load (first time), enable and, in the next phase, start; deactivating runs
    // disable and ends the routines of the components in the whole subtree.
    void setActive(bool active);
    // Part of a template (not in play: no handlers, not found by tag or name).
    bool isTemplate() const { return template_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    ObjectRef ref() const { return self_; }
    World& world() const { return *world_; }

    // Components in the order they were added.
    const std::vector<ComponentHandle>& components() const { return components_; }
    // The first component of type T (null when there is none).
    template <class T>
    Ref<T> getComponent() const;
    // Every component of type T.
    template <class T>
    std::vector<Ref<T>> getComponents() const;
    // The first component of type T on this object or its descendants, depth first.
    template <class T>
    Ref<T> getComponentInChildren(bool includeInactive = false) const;
    // The first component whose registered type has this name.
    ComponentHandle findComponent(std::string_view typeName) const;
    // Adds a component of a registered type; it is loaded and enabled at once when the object is
    // active, and started before the next phase.
    template <class T>
    Ref<T> addComponent();
    ComponentHandle addComponent(const ComponentType& type);

    // Calls the named method on every component of this object that has it.
    void sendMessage(std::string_view method, const MethodArg& arg = {});

private:
    friend class World;
    World* world_;
    ObjectRef self_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool template_ = false;
    bool destroyPending_ = false;
    Transform transform_;
    std::vector<ComponentHandle> components_;
};

template <class T>
Ref<T> SceneObject::getComponent() const {
    for (const ComponentHandle& h : components_) {
        if (dynamic_cast<T*>(h.get()) != nullptr) return Ref<T>(h);
    }
    return {};
}

template <class T>
std::vector<Ref<T>> SceneObject::getComponents() const {
    std::vector<Ref<T>> out;
    for (const ComponentHandle& h : components_) {
        if (dynamic_cast<T*>(h.get()) != nullptr) out.emplace_back(h);
    }
    return out;
}

template <class T>
Ref<T> SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return {};
    if (auto r = getComponent<T>()) return r;
    for (const ObjectRef& child : transform_.children()) {
        if (SceneObject* c = child.get()) {
            if (auto r = c->getComponentInChildren<T>(includeInactive)) return r;
        }
    }
    return {};
}

}  // namespace iron
