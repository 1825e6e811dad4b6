/*
 * Reduces the manifolds left by a physics step to one touch per pair of objects, then compares the
 * pairs with those of the previous call to find the new ones. Both lists are sorted by pair key,
 * which lets a single forward walk compare them and gives the events their order. Since previous_
 * is the only memory between calls, update() belongs once after each step.
 */
#include "platform/physics/bullet/ContactTracker.h"

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace iron::bullet {

namespace {
// Bullet keeps manifold points up to 2 cm apart so a resting contact does not flicker; counting
// only points within 1 cm keeps that steadiness and ignores near misses.
constexpr float kTouchDistance = 0.01f;

// A body's user index is its slot in records. Bullet's default of -1, the reserved 0, an index
// past the end and an emptied slot all give null.
const Record* recordOf(const btCollisionObject* o, const std::vector<std::unique_ptr<Record>>& records) {
    const int index = o->getUserIndex();
    if (index <= 0 || static_cast<std::size_t>(index) >= records.size()) return nullptr;
    return records[static_cast<std::size_t>(index)].get();
}
}  // namespace

std::vector<ContactBegin> ContactTracker::update(btDispatcher& dispatcher, const std::vector<std::unique_ptr<Record>>& records) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        int deepest = -1;
        // Starting at the limit makes one test do both jobs: distances 0.015, 0.004 and -0.002
        // skip the first point, take the second, then settle on the third. Negative means overlap.
        float depth = kTouchDistance;
        for (int p = 0; p < points; ++p) {
            const float d = m->getContactPoint(p).getDistance();
            if (d < depth) {
                depth = d;
                deepest = p;
            }
        }
        if (deepest < 0) continue;
        const Record* r0 = recordOf(m->getBody0(), records);
        const Record* r1 = recordOf(m->getBody1(), records);
        // Colliders of one object touching each other are no contact.
        if (r0 == nullptr || r1 == nullptr || r0->object == r1->object) continue;

        const btManifoldPoint& point = m->getContactPoint(deepest);
        std::uint64_t k0 = objectKey(r0->object), k1 = objectKey(r1->object);
        // Bullet's normal on body 1 points towards body 0; the pair is kept with the lower key first.
        glm::vec3 towards0 = toGlm(point.m_normalWorldOnB);
        // Bullet may list the same two objects in either order, so ordering by key gives them one
        // identity from step to step.
        const bool swap = k1 < k0;
        const Record* a = swap ? r1 : r0;
        const Record* b = swap ? r0 : r1;
        const glm::vec3 towardsA = swap ? -towards0 : towards0;
        Touch t;
        t.key = {swap ? k1 : k0, swap ? k0 : k1, !m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse()};
        t.begin.a = a->object;
        t.begin.b = b->object;
        t.begin.trigger = t.key.trigger;
        t.begin.point = toGlm(point.getPositionWorldOnB());
        t.begin.normal = towardsA;
        // Speeds from before the step are used because the solver has already changed the current
        // ones. If b moved at 5 m/s towards a resting a, this is 5; a separating pair gives 0.
        t.begin.relativeSpeed = std::max(0.0f, glm::dot(b->velocityBefore - a->velocityBefore, towardsA));
        t.depth = depth;
        current_.push_back(t);
    }

    // Several manifolds may join the same two objects (compound parts, several colliders): keep
    // the deepest touch of each pair.
    std::sort(current_.begin(), current_.end(), [](const Touch& x, const Touch& y) {
        if (x.key != y.key) return x.key < y.key;
        return x.depth < y.depth;
    });
    // unique() keeps the first of equal keys, which the sort made the one with the smallest
    // distance.
    current_.erase(std::unique(current_.begin(), current_.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                   current_.end());

    std::vector<ContactBegin> began;
    std::vector<PairKey> now;
    now.reserve(current_.size());
    // If (1,2) and (3,4) touched before and (1,2) and (2,5) touch now, only (2,5) begins. The pair
    // (3,4) drops out of previous_ without an event and would begin again later.
    auto old = previous_.begin();
    for (const Touch& t : current_) {
        while (old != previous_.end() && *old < t.key) ++old;
        if (old == previous_.end() || *old != t.key) began.push_back(t.begin);
        now.push_back(t.key);
    }
    previous_ = std::move(now);
    return began;
}

void ContactTracker::forget(std::uint64_t object) {
    // Erasing keeps the remaining keys in order, as the walk in update() requires.
    std::erase_if(previous_, [object](const PairKey& k) { return k.a == object || k.b == object; });
}

}  // namespace iron::bullet
