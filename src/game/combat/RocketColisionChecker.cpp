#include "game/combat/RocketColisionChecker.h"

#include <vector>

#include "game/player/RoboTransformControler_KR38.h"
#include "game/state/LevelIndex.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"

namespace ironshift {

namespace {

// The wreck parts live this long.
constexpr float kWreckPartSeconds = 3.0f;
// Each part is thrown with an impulse drawn from these ranges (N s), x, then y, then z.
constexpr float kThrowSideways = 10.0f;
constexpr float kThrowUp = 10.0f;

void collectHierarchy(const iron::ObjectRef& object, std::vector<iron::ObjectRef>& into) {
    into.push_back(object);
    for (const iron::ObjectRef& child : object->transform().children()) collectHierarchy(child, into);
}

}  // namespace

void RocketColisionChecker::show_damgaecar(iron::ObjectRef colinfo) {
    iron::SceneObject& vehicle = *colinfo;
    if (vehicle.tag() == "tank") {
        RoboTransformControler_KR38::Monsterhitcount = plusOne(RoboTransformControler_KR38::Monsterhitcount);
    } else {
        RoboTransformControler_KR38::carshitcount = plusOne(RoboTransformControler_KR38::carshitcount);
    }
    wreck(vehicle);
}

void RocketColisionChecker::onCollision(const iron::Contact& contact) {
    iron::SceneObject* other = contact.other.get();
    if (other != nullptr && other->tag() == "TrafficCar") wreck(*other);
}

void RocketColisionChecker::wreck(iron::SceneObject& vehicle) {
    const glm::vec3 at = vehicle.transform().position();
    const glm::quat turned = vehicle.transform().rotation();
    world().spawn(bulletCarExplosion, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    vehicle.setActive(false);
    const iron::ObjectRef model = world().spawn(dummyCar, at, turned);

    // Every part, the model's root included, flies on its own body. All parts leave the model
    // first, so that no part's body is built with its children's colliders still riding on it.
    std::vector<iron::ObjectRef> parts;
    collectHierarchy(model, parts);
    for (const iron::ObjectRef& part : parts) part->transform().setParent({}, true);
    iron::Random& random = world().random();
    for (const iron::ObjectRef& part : parts) {
        iron::Ref<iron::RigidBody> body = part->getComponent<iron::RigidBody>();
        if (!body) body = part->addComponent<iron::RigidBody>();
        const float x = random.range(-kThrowSideways, kThrowSideways);
        const float y = random.range(0.0f, kThrowUp);
        const float z = random.range(-kThrowSideways, kThrowSideways);
        body->addForce({x, y, z}, iron::ForceMode::Impulse);
        world().destroy(part, kWreckPartSeconds);
    }
}

void RocketColisionChecker::describe(iron::TypeBuilder<RocketColisionChecker>& t) {
    t.name("RocketColisionChecker")
        .field("bulletCarExplosion", &RocketColisionChecker::bulletCarExplosion)
        .field("dummyCar", &RocketColisionChecker::dummyCar)
        .field("bulletImpactFX", &RocketColisionChecker::bulletImpactFX)
        .method("show_damgaecar", &RocketColisionChecker::show_damgaecar);
}

}  // namespace ironshift
