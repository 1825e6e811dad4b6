#pragma once
// Position, rotation and scale of a scene object, relative to its parent, and its place in the
// hierarchy. World-space values are derived from the parent chain when asked for.

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Handle.h"
#include "platform/core/MathConventions.h"

namespace iron {

// The axes a translation or rotation is given in.
enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    // Relative to the parent.
    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
    glm::vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = eulerToQuat(degrees); }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) { localScale_ = s; }

    // In world space.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(eulerToQuat(degrees)); }
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    // The scale in world space, ignoring any shear from rotated non-uniform parents.
    glm::vec3 lossyScale() const;

    // The local axes in world space.
    glm::vec3 forward() const { return rotation() * kForward; }
    glm::vec3 up() const { return rotation() * kUp; }
    glm::vec3 right() const { return rotation() * kRight; }

    // Moves by `v`, given in the object's own axes (Self) or in world axes (World).
    void translate(const glm::vec3& v, Space space = Space::Self);
    // Turns by Euler angles in degrees, about the object's own axes (Self) or world axes (World).
    void rotate(const glm::vec3& degrees, Space space = Space::Self);
    // Turns by `degrees` about `axis`.
    void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    // Turns so that forward points at `point` and up leans towards `worldUp`; does nothing when
    // `point` is where the object stands.
    void lookAt(const glm::vec3& point, const glm::vec3& worldUp = kUp);

    // Local space to world space, and back.
    glm::mat4 localToWorld() const;
    // The world position and localToWorld() together, from one walk up the parents: for code that
    // needs both each frame. Each is exactly what position() and localToWorld() give.
    struct Placement {
        glm::vec3 position;
        glm::mat4 localToWorld;
    };
    Placement placement() const;
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    // The hierarchy.
    ObjectRef parent() const { return parent_; }
    // Re-parents; with `keepWorld` the world placement stays, otherwise the local values do.
    // An empty handle makes the object a root. Parenting under a descendant is refused.
    bool setParent(ObjectRef parent, bool keepWorld = true);
    const std::vector<ObjectRef>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    // The direct child with this name (a null handle when there is none).
    ObjectRef find(std::string_view name) const;
    // The top of this object's hierarchy (the object itself for a root).
    ObjectRef root() const;
    // True when `other` is this object or one of its ancestors.
    bool isChildOf(ObjectRef other) const;

    SceneObject& object() const { return *owner_; }

private:
    friend class World;
    const Transform* parentTransform() const;
    // Translation, rotation and scale relative to the parent.
    glm::mat4 localMatrix() const;

    SceneObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    ObjectRef parent_;
    std::vector<ObjectRef> children_;
};

}  // namespace iron
