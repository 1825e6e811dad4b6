// One frame of a lock-on launcher: acquisition in the frame step and its markers in the overlay
// pass, among 100 and among 1,000 tagged targets in a scene of 10,000 objects.
//
// What the numbers should show: both halves find their candidates through the world's tag index,
// so the frame costs what the tagged objects cost. Seeker/100 and Seeker/1000 differ about
// tenfold, ns/tagged stays flat, and the same 100 or 1,000 targets in a scene of 100,000 objects
// cost the same frame as in 10,000 (a scan of the scene would grow with it instead).
//
// `make bench` runs this program with the others.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "game/GameTypes.h"
#include "game/combat/WeaponLauncher11.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Overlay.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace {

using namespace iron;

const TypeRegistry& registry() {
    static TypeRegistry types;  // worlds point into it: registered once, never copied
    static const bool registered = [] {
        registerPlatformTypes(types);
        ironshift::registerGameTypes(types);
        return true;
    }();
    (void)registered;
    return types;
}

constexpr float kDt = 1.0f / 60.0f;

// Takes the markers and draws nothing; counts them so the work is not optimised away.
class CountingOverlay : public Overlay {
public:
    void drawTexture(glm::vec2, glm::vec2, const Sprite&) override { ++draws; }
    void drawLabel(glm::vec2, glm::vec2, std::string_view) override { ++draws; }
    glm::vec2 screenSize() const override { return {1280.0f, 720.0f}; }
    glm::vec2 textureSize(const Sprite&) const override { return {64.0f, 64.0f}; }
    long draws = 0;
};

// `objects` objects, of which `tagged` carry "Enemy" and stand in the launcher's cone within its
// lock range; the rest carry other tags and stand anywhere. A camera on "MainCamera" looks the
// launcher's way, so the markers are drawn too.
struct SeekerScene {
    World world{registry()};
    ironshift::WeaponLauncher11* launcher = nullptr;

    SeekerScene(int tagged, int objects) {
        static const char* const others[] = {"Untagged", "TrafficCar", "tank", "Player"};
        const int spacing = objects / tagged;
        for (int i = 0; i < objects; ++i) {
            ObjectRef o = world.createObject("obj" + std::to_string(i));
            SceneObject& so = *world.get(o);
            if (i % spacing == 0 && i / spacing < tagged) {
                so.setTag("Enemy");
                so.transform().setPosition({static_cast<float>((i * 7) % 41) - 20.0f, 2.0f, 40.0f + static_cast<float>(i % 100)});
            } else {
                so.setTag(others[i % 4]);
                so.transform().setPosition({static_cast<float>(i % 300) - 150.0f, 0.0f, static_cast<float>(i / 300) - 150.0f});
            }
        }
        ObjectRef camera = world.createObject("Main Camera");
        world.get(camera)->setTag("MainCamera");
        world.get(camera)->transform().setPosition({0.0f, 5.0f, -10.0f});
        world.get(camera)->addComponent<Camera>();
        ObjectRef holder = world.createObject("Launcher");
        launcher = &*world.get(holder)->addComponent<ironshift::WeaponLauncher11>();
        launcher->Seeker = true;
        launcher->TimeToLock = 0.0f;
        launcher->TargetLockOnTexture = Sprite{"lock_on"};
        launcher->TargetLockedTexture = Sprite{"locked"};
        world.step(kDt);  // starts run here, outside the measured frames
    }
};

void Seeker(benchmark::State& state) {
    const int tagged = static_cast<int>(state.range(0));
    const int objects = static_cast<int>(state.range(1));
    SeekerScene scene(tagged, objects);
    CountingOverlay overlay;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.world.step(kDt);
        scene.world.drawOverlay(overlay);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    const double perFrame = ns / static_cast<double>(state.iterations());
    state.counters["tagged"] = tagged;
    state.counters["objects"] = objects;
    state.counters["markers/frame"] = static_cast<double>(overlay.draws) / static_cast<double>(state.iterations());
    state.counters["ns/tagged"] = perFrame / tagged;
    state.counters["locked"] = scene.launcher->lockedTarget() ? 1 : 0;
}

// Fixed counts: each run builds its scene once.
constexpr int kFrames = 2000;

BENCHMARK(Seeker)
    ->ArgNames({"tagged", "objects"})
    ->Args({100, 10000})
    ->Args({1000, 10000})
    ->Args({100, 100000})
    ->Args({1000, 100000})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
