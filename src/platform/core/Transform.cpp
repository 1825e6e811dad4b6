/*
 * Derives world placement from local values by walking up the parent handles at each call; no
 * world value is cached, so a change to a parent shows in the next read of its descendants. The
 * world setters go the other way: they take the parent's placement out and store only local
 * values. Re-parenting also edits the child lists, the world's root list and the
 * active-in-hierarchy flags, which have to agree with the parent handle.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"

namespace iron {

// Gives null for a root and also for a parent handle that no longer resolves, so such an object is
// placed as a root.
const Transform* Transform::parentTransform() const {
    const SceneObject* p = parent_.get();
    return p != nullptr ? &p->transform() : nullptr;
}

glm::mat4 Transform::localMatrix() const {
    // The factors apply from the right: scale, then rotation, then translation. With scale 2, no
    // rotation and position (1,0,0), the point (1,0,0) becomes (3,0,0).
    return glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(glm::mat4(1.0f), localScale_);
}

glm::mat4 Transform::localToWorld() const {
    const glm::mat4 local = localMatrix();
    const Transform* p = parentTransform();
    return p != nullptr ? p->localToWorld() * local : local;
}

Transform::Placement Transform::placement() const {
    const glm::mat4 local = localMatrix();
    const Transform* p = parentTransform();
    if (p == nullptr) return {localPosition_, local};
    // The same arithmetic as position() (the parent's transformPoint) and localToWorld().
    const glm::mat4 parentToWorld = p->localToWorld();
    return {glm::vec3(parentToWorld * glm::vec4(localPosition_, 1.0f)), parentToWorld * local};
}

glm::vec3 Transform::position() const {
    const Transform* p = parentTransform();
    return p != nullptr ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& pos) {
    const Transform* p = parentTransform();
    localPosition_ = p != nullptr ? p->inverseTransformPoint(pos) : pos;
}

glm::quat Transform::rotation() const {
    const Transform* p = parentTransform();
    return p != nullptr ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const glm::quat& q) {
    const Transform* p = parentTransform();
    // Taking the parent's rotation out first makes parent * local equal q again: a parent at 90
    // degrees and q at 120 about the same axis store 30.
    localRotation_ = glm::normalize(p != nullptr ? glm::inverse(p->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parentTransform();
    return p != nullptr ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& pt) const { return glm::vec3(localToWorld() * glm::vec4(pt, 1.0f)); }

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& pt) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(pt, 1.0f));
}

void Transform::translate(const glm::vec3& v, Space space) {
    // The Self offset is turned but not scaled, so a length of 1 moves 1 world unit whatever the
    // parent's scale.
    setPosition(position() + (space == Space::Self ? rotation() * v : v));
}

void Transform::rotate(const glm::vec3& degrees, Space space) {
    const glm::quat q = eulerToQuat(degrees);
    // Multiplying on the right turns about the object's own axes and needs no parent; the World
    // case puts q on the left of the world rotation.
    if (space == Space::Self) localRotation_ = glm::normalize(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) localRotation_ = glm::normalize(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::lookAt(const glm::vec3& point, const glm::vec3& worldUp) {
    const glm::vec3 d = point - position();
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(lookRotation(d, worldUp));
}

bool Transform::setParent(ObjectRef parent, bool keepWorld) {
    SceneObject& self = *owner_;
    World& world = self.world();
    SceneObject* newParent = parent.get();
    // isChildOf counts the object itself, so this refuses self-parenting as well as a descendant;
    // either would make the walks up the parents endless.
    if (newParent != nullptr && newParent->transform().isChildOf(self.ref())) return false;
    if (parent_ == parent) return true;
    // Read before relinking, because these values are derived from parent_.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    if (SceneObject* old = parent_.get()) {
        auto& siblings = old->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self.ref()), siblings.end());
    } else {
        auto& roots = world.roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), self.ref()), roots.end());
    }
    parent_ = newParent != nullptr ? parent : ObjectRef();
    if (newParent != nullptr) newParent->transform().children_.push_back(self.ref());
    else world.roots_.push_back(self.ref());

    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        const glm::vec3 ps = newParent != nullptr ? newParent->transform().lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 stores 3, which lossyScale() multiplies back to
        // 6.
        localScale_ = worldScale / ps;
    }
    // The active-in-hierarchy flags follow the new parent.
    const bool parentActive = newParent == nullptr || newParent->activeInHierarchy();
    const bool shouldBeActive = parentActive && self.activeSelf();
    // Handlers run only when the flag really changes; a move between two active parents triggers
    // none.
    if (shouldBeActive != self.activeInHierarchy()) {
        if (shouldBeActive) world.activateSubtree(self);
        else world.deactivateSubtree(self);
    }
    return true;
}

ObjectRef Transform::find(std::string_view name) const {
    for (const ObjectRef& c : children_) {
        // Inactive children count too; among equal names the first in child order wins.
        if (const SceneObject* o = c.get(); o != nullptr && o->name() == name) return c;
    }
    return {};
}

ObjectRef Transform::root() const {
    const Transform* t = this;
    while (const Transform* p = t->parentTransform()) t = p;
    return t->owner_->ref();
}

bool Transform::isChildOf(ObjectRef other) const {
    for (const Transform* t = this; t != nullptr; t = t->parentTransform()) {
        if (t->owner_->ref() == other) return true;
    }
    return false;
}

}  // namespace iron
