// One physics step of a busy level, through the engine and on bare Bullet.
//
// The scene: a city of 2,000 static boxes (one StaticBoxSet) on a ground slab, 200 dynamic crates
// stacked in the streets, and 60 cars (RigidBody + CarController, four raycast wheels) driving
// circles at the crossings. The bare run builds the same Bullet objects by hand, with the same
// world settings, and steps them with the same wheel controls; it has no scene objects, no
// transform sync and no contact events.
//
// What the numbers should show:
//  - EngineStep: World::step of one 0.02 s frame: the car controllers' physics-step handlers,
//    then the physics world (rebuilds, transform sync, Bullet, pose write-back, contact events).
//  - BareStep: the same wheel controls and btDiscreteDynamicsWorld::stepSimulation only.
//  - EngineOverBare: both, step for step side by side so the two simulations stay alike; the
//    counter `ratio` is engine / bare time (aim: under 1.2).

#include <benchmark/benchmark.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/PlatformTypes.h"
#include "platform/app/run/EngineSystems.h"
#include "platform/core/World.h"
#include "platform/packages/CarController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticBoxSet.h"

namespace {

using namespace iron;

constexpr float kStep = 0.02f;
constexpr int kGrid = 45;  // 45 x 45 = 2,025 block slots; the first 2,000 get a building
constexpr int kBuildings = 2000;
constexpr float kBlock = 10.0f;   // building footprint
constexpr float kStreet = 20.0f;  // street width
constexpr float kPitch = kBlock + kStreet;
constexpr int kCrates = 200;
constexpr int kCars = 60;
constexpr float kCarMass = 1000.0f;
constexpr float kCarEngine = 2400.0f;  // all wheels together
constexpr float kCarTopSpeed = 30.0f;  // km/h
constexpr float kSteerShare = 0.5f;
constexpr float kMaxSteer = 35.0f;  // degrees

// The layout both runs share.
struct Layout {
    struct Box {
        glm::vec3 center, size;
    };
    std::vector<Box> buildings;
    std::vector<glm::vec3> crates;
    std::vector<glm::vec3> cars;

    Layout() {
        for (int i = 0; i < kBuildings; ++i) {
            const int gx = i % kGrid, gz = i / kGrid;
            const float height = 5.0f + static_cast<float>((gx * 7 + gz * 13) % 26);
            buildings.push_back(
                {{static_cast<float>(gx) * kPitch, height * 0.5f, static_cast<float>(gz) * kPitch}, {kBlock, height, kBlock}});
        }
        // Crates in stacks of four, in the streets between two buildings.
        for (int i = 0; i < kCrates; ++i) {
            const int stack = i / 4, level = i % 4;
            const float x = static_cast<float>(stack % 10) * kPitch + kPitch * 0.5f;
            const float z = static_cast<float>(stack / 10) * kPitch;
            crates.push_back({x, 0.5f + static_cast<float>(level) * 1.01f, z});
        }
        // Cars at crossings well away from the crates, each on its own circle.
        for (int i = 0; i < kCars; ++i) {
            const float x = static_cast<float>(10 + i % 10) * kPitch + kPitch * 0.5f;
            const float z = static_cast<float>(10 + i / 10) * kPitch + kPitch * 0.5f;
            cars.push_back({x, 1.0f, z});
        }
    }
};

const Layout& layout() {
    static const Layout l;
    return l;
}

// --- Through the engine -------------------------------------------------------------------------

class EngineScene {
public:
    EngineScene() : world(types()) {
        installEngineSystems(world);
        ObjectRef ground = world.createObject("ground");
        ground->transform().setPosition({600.0f, -0.5f, 600.0f});
        ground->addComponent<BoxCollider>()->size = {2000.0f, 1.0f, 2000.0f};

        ObjectRef city = world.createObject("city");
        auto boxes = city->addComponent<StaticBoxSet>();
        for (const Layout::Box& b : layout().buildings) boxes->addBox(b.center, b.size);
        boxes->refresh();

        for (const glm::vec3& at : layout().crates) {
            ObjectRef crate = world.createObject("crate");
            crate->transform().setPosition(at);
            crate->addComponent<BoxCollider>();
            crate->addComponent<RigidBody>()->mass = 20.0f;
        }
        for (const glm::vec3& at : layout().cars) {
            ObjectRef car = world.createObject("car");
            car->transform().setPosition(at);
            auto box = car->addComponent<BoxCollider>();
            box->size = {1.8f, 0.6f, 4.0f};
            box->center = {0.0f, 0.3f, 0.0f};
            car->addComponent<RigidBody>()->mass = kCarMass;
            auto drive = car->addComponent<CarController>();
            drive->useInput = false;
            drive->cruise = 1.0f;
            drive->maxEngineForce = kCarEngine;
            drive->maxSpeed = kCarTopSpeed;
            drive->maxSteerAngle = kMaxSteer;
            drive->steerSpeed = 1e6f;  // straight to the wheel angle, as the bare run does
            drive->setSteering(kSteerShare);
        }
    }

    void step() { world.step(kStep); }

private:
    static const TypeRegistry& types() {
        static const TypeRegistry registry = [] {
            TypeRegistry r;
            registerPlatformTypes(r);
            return r;
        }();
        return registry;
    }

    World world;
};

// --- Bare Bullet --------------------------------------------------------------------------------

// The same wheel rays the engine casts: solid bodies only, never the car's own chassis.
class ChassisSkippingRaycaster : public btVehicleRaycaster {
public:
    ChassisSkippingRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& f, const btVector3& t, const btCollisionObject* s)
                : ClosestRayResultCallback(f, t), self(s) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject* self;
        };
        Callback ray(from, to, &chassis_);
        world_.rayTest(from, to, ray);
        const btRigidBody* body = ray.hasHit() ? btRigidBody::upcast(ray.m_collisionObject) : nullptr;
        if (body == nullptr || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
};

class BareScene {
public:
    BareScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);

        addStatic(box({1000.0f, 0.5f, 1000.0f}), btVector3(600.0f, -0.5f, 600.0f));
        for (const Layout::Box& b : layout().buildings) {
            addStatic(box({b.size.x * 0.5f, b.size.y * 0.5f, b.size.z * 0.5f}), btVector3(b.center.x, b.center.y, b.center.z));
        }
        btCollisionShape* crate = box({0.5f, 0.5f, 0.5f});
        for (const glm::vec3& at : layout().crates) addDynamic(crate, 20.0f, btVector3(at.x, at.y, at.z));

        auto compound = std::make_unique<btCompoundShape>(true, 1);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)), box({0.9f, 0.3f, 2.0f}));
        btCollisionShape* chassis = compound.get();
        shapes.push_back(std::move(compound));

        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 20.0f;
        tuning.m_suspensionCompression = 4.4f;
        tuning.m_suspensionDamping = 2.3f;
        tuning.m_maxSuspensionTravelCm = 50.0f;
        tuning.m_frictionSlip = 3.0f;
        tuning.m_maxSuspensionForce = 100000.0f;
        for (const glm::vec3& at : layout().cars) {
            btRigidBody* body = addDynamic(chassis, kCarMass, btVector3(at.x, at.y, at.z));
            auto& car = cars.emplace_back();
            car.raycaster = std::make_unique<ChassisSkippingRaycaster>(world, *body);
            car.vehicle = std::make_unique<btRaycastVehicle>(tuning, body, car.raycaster.get());
            car.vehicle->setCoordinateSystem(0, 1, 2);
            const float wheels[4][3] = {{-0.85f, 0.5f, 1.3f}, {0.85f, 0.5f, 1.3f}, {-0.85f, 0.5f, -1.3f}, {0.85f, 0.5f, -1.3f}};
            for (int w = 0; w < 4; ++w) {
                btWheelInfo& info = car.vehicle->addWheel(btVector3(wheels[w][0], wheels[w][1], wheels[w][2]),
                                                          btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.35f, 0.4f, tuning, w < 2);
                info.m_rollInfluence = 0.1f;
            }
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addAction(car.vehicle.get());
            car.body = body;
        }
    }

    ~BareScene() {
        for (auto& c : cars) world.removeAction(c.vehicle.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    void step() {
        const float steer = kSteerShare * kMaxSteer * SIMD_PI / 180.0f;
        for (auto& c : cars) {
            const btVector3 forward = c.body->getWorldTransform().getBasis().getColumn(2);
            const float speed = c.body->getLinearVelocity().dot(forward) * 3.6f;
            const float engine = speed < kCarTopSpeed ? kCarEngine * 0.25f : 0.0f;
            for (int w = 0; w < 4; ++w) {
                c.vehicle->applyEngineForce(engine, w);
                c.vehicle->setBrake(0.0f, w);
                c.vehicle->setSteeringValue(w < 2 ? steer : 0.0f, w);
            }
        }
        world.stepSimulation(kStep, 0, kStep);
    }

private:
    btCollisionShape* box(const btVector3& half) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        return shapes.back().get();
    }
    void addStatic(btCollisionShape* shape, const btVector3& at) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::DefaultFilter);
    }
    btRigidBody* addDynamic(btCollisionShape* shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* b = bodies.back().get();
        b->setDamping(0.0f, 1.0f - std::exp(-0.05f));
        world.addRigidBody(b);
        return b;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    struct Car {
        btRigidBody* body = nullptr;
        std::unique_ptr<btVehicleRaycaster> raycaster;
        std::unique_ptr<btRaycastVehicle> vehicle;
    };
    std::vector<Car> cars;
};

constexpr int kWarmUp = 100;  // 2 s: the crates settle, the cars get going

void EngineStep(benchmark::State& state) {
    EngineScene scene;
    for (int i = 0; i < kWarmUp; ++i) scene.step();
    for (auto _ : state) scene.step();
    state.SetItemsProcessed(state.iterations());
}
// 1,500 steps (30 s of game time) each: the city is built once per run, and the figure holds
// steady to a few per cent at that count.
constexpr int kSteps = 1500;

BENCHMARK(EngineStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

void BareStep(benchmark::State& state) {
    BareScene scene;
    for (int i = 0; i < kWarmUp; ++i) scene.step();
    for (auto _ : state) scene.step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BareStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

void EngineOverBare(benchmark::State& state) {
    EngineScene engine;
    BareScene bare;
    for (int i = 0; i < kWarmUp; ++i) {
        engine.step();
        bare.step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, bareTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.step();
        const auto t1 = Clock::now();
        bare.step();
        const auto t2 = Clock::now();
        engineTime += t1 - t0;
        bareTime += t2 - t1;
    }
    const double e = std::chrono::duration<double, std::micro>(engineTime).count();
    const double b = std::chrono::duration<double, std::micro>(bareTime).count();
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = e / n;
    state.counters["bare_us"] = b / n;
    state.counters["ratio"] = b > 0.0 ? e / b : 0.0;
}
BENCHMARK(EngineOverBare)->Unit(benchmark::kMicrosecond)->Iterations(2 * kSteps);

}  // namespace
