#pragma once
// Turns Bullet's contact manifolds into contact-begin events: a pair of objects (not of contact
// points or colliders) that touches after this step and did not after the previous one begins a
// contact. Trigger and solid contacts of the same two objects are separate pairs. Private to the
// engine layer.

#include <compare>
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <glm/glm.hpp>

#include "platform/core/Handle.h"
#include "platform/physics/bullet/PhysicsRecord.h"

namespace iron::bullet {

// One contact that began, seen from `a`.
struct ContactBegin {
    ObjectRef a, b;
    bool trigger = false;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // pointing towards a
    float relativeSpeed = 0.0f;
};

class ContactTracker {
public:
    // Reads the manifolds after a step; returns the contacts that began, in a stable order.
    std::vector<ContactBegin> update(btDispatcher& dispatcher, const std::vector<std::unique_ptr<Record>>& records);
    // An object that left the physics world: its contacts end, so coming back begins them again.
    void forget(std::uint64_t object);
    void clear() { previous_.clear(); }
    std::size_t touchingPairs() const { return previous_.size(); }

private:
    struct PairKey {
        std::uint64_t a = 0, b = 0;
        bool trigger = false;
        friend auto operator<=>(const PairKey&, const PairKey&) = default;
    };
    struct Touch {
        PairKey key;
        ContactBegin begin;
        float depth = 0.0f;
    };
    std::vector<Touch> current_;  // scratch, kept to save allocations
    std::vector<PairKey> previous_;
};

}  // namespace iron::bullet
