// The level scene at Level 10, simulated headless: everything a frame does but drawing (start
// handlers, physics steps, input, frame handlers, delayed calls and routines, late frame,
// destruction), with all its traffic, monster trucks and enemies. The mission dialog's Start is
// pressed as a player would; then the game is played with input: the demo pilot walks the robot
// towards its targets and fires, and a third of the way in the Car button turns it into the car,
// which the pilot drives and fires from, until the Robot button turns it back at two thirds.
//
// What the numbers should show:
//  - LevelFrame: 3,600 frames of 1/60 s after a second of warm-up. Counters: frame_ms_median,
//    frame_ms_p99 (aim: under 2 ms), frame_ms_max, the scene's traffic cars, trucks, enemies and
//    live objects, and peak_rss_mb (the process so far: the level after a minute of play).
//  - TrafficScaling: the same level with extra traffic cars copied onto the road loops until
//    there are 50, 200 or 1,000. us_per_car should stay flat (the frame grows linearly with the
//    traffic, with no per-lookup term that grows with the scene's size).
//
// IRONSHIFT_BENCH_OUT=dir writes LevelFrame's frame times to dir/LevelFrame.frames.csv.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <vector>

#include "BenchLevel.h"
#include "game/combat/EnemyShoot.h"
#include "game/demo/DemoPilot.h"
#include "game/world/TrafficDriver.h"

namespace {

using namespace iron;
using benchlevel::Clock;

constexpr int kWarmUp = 60;
constexpr int kLevelFrames = 3600;
constexpr int kScalingFrames = 600;

std::size_t count(World& world, const char* tag) { return world.findAllWithTag(tag).size(); }

// Enemy shooters in play: the level's active enemy group.
std::size_t activeShooters(const ObjectRef& object) {
    std::size_t n = object->activeInHierarchy() && object->getComponent<ironshift::EnemyShoot>() ? 1 : 0;
    for (const ObjectRef& child : object->transform().children()) n += activeShooters(child);
    return n;
}
std::size_t activeShooters(World& world) {
    std::size_t n = 0;
    for (const ObjectRef& root : world.roots()) n += activeShooters(root);
    return n;
}

void sceneCounters(benchmark::State& state, World& world) {
    state.counters["cars"] = static_cast<double>(count(world, "TrafficCar"));
    state.counters["trucks"] = static_cast<double>(count(world, "tank"));
    state.counters["enemies"] = static_cast<double>(activeShooters(world));
    state.counters["objects"] = static_cast<double>(world.objectCount());
}

void LevelFrame(benchmark::State& state) {
    auto runtime = benchlevel::makeRuntime("level-frame");
    if (!benchlevel::loadLevel(*runtime)) {
        state.SkipWithError("the level scene does not load");
        return;
    }
    World& world = runtime->world();
    runtime->runFrames(2);
    benchlevel::startLevel(world);
    ironshift::startDemo(world);
    runtime->runFrames(kWarmUp);

    std::vector<double> ms;
    ms.reserve(kLevelFrames);
    int formsPressed = 0;  // the Car and Robot buttons, when they took the press
    for (auto _ : state) {
        if (ms.size() == kLevelFrames / 3) formsPressed += benchlevel::pressButton(world, "CarButton") ? 1 : 0;
        if (ms.size() == kLevelFrames * 2 / 3) formsPressed += benchlevel::pressButton(world, "RobotButton") ? 1 : 0;
        const auto begin = Clock::now();
        world.step(benchlevel::kFrame);
        ms.push_back(benchlevel::msSince(begin));
    }
    const auto* pilot = world.findSystem<ironshift::DemoPilot>();
    state.counters["shots"] = pilot != nullptr ? pilot->shots() : 0;
    state.counters["forms_pressed"] = formsPressed;
    state.counters["played_with_input"] = pilot != nullptr && pilot->inControl() ? 1 : 0;
    const benchlevel::FrameStats stats = benchlevel::statsOf(ms);
    state.counters["frame_ms_median"] = stats.median;
    state.counters["frame_ms_p99"] = stats.p99;
    state.counters["frame_ms_max"] = stats.max;
    sceneCounters(state, world);
    state.counters["time_scale"] = world.time().timeScale;  // 1: still in play at the end
    state.counters["peak_rss_mb"] = benchlevel::peakRssMb();
    benchlevel::writeFrameTimes("LevelFrame", ms);
}
BENCHMARK(LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(kLevelFrames);

// Copies the level's own traffic cars onto their road loops, spread along the loops' segments,
// until the scene holds `wanted` of them.
void addTraffic(World& world, std::size_t wanted) {
    const std::vector<ObjectRef> cars = world.findAllWithTag("TrafficCar");
    if (cars.empty()) return;
    std::map<const SceneObject*, std::vector<glm::vec3>> roads;  // a route's road points
    for (const ObjectRef& car : cars) {
        const ObjectRef road = car->transform().parent();
        if (!road || roads.contains(world.get(road))) continue;
        std::vector<glm::vec3>& points = roads[world.get(road)];
        for (const ObjectRef& child : road->transform().children()) {
            if (!child->getComponent<ironshift::TrafficDriver>()) points.push_back(child->transform().position());
        }
    }
    for (std::size_t k = cars.size(); k < wanted; ++k) {
        const ObjectRef& original = cars[k % cars.size()];
        const ObjectRef road = original->transform().parent();
        glm::vec3 at = original->transform().position();
        if (road) {
            const std::vector<glm::vec3>& points = roads[world.get(road)];
            if (points.size() >= 2) {
                const std::size_t lap = k / cars.size();
                const std::size_t segment = lap % points.size();
                const float along = static_cast<float>((lap * 7) % 10) / 10.0f;
                const glm::vec3 p = glm::mix(points[segment], points[(segment + 1) % points.size()], along);
                at = {p.x, at.y, p.z};
            }
        }
        world.spawn(original, at, std::nullopt, road);
    }
}

void TrafficScaling(benchmark::State& state) {
    const auto wanted = static_cast<std::size_t>(state.range(0));
    auto runtime = benchlevel::makeRuntime("traffic-scaling");
    if (!benchlevel::loadLevel(*runtime)) {
        state.SkipWithError("the level scene does not load");
        return;
    }
    World& world = runtime->world();
    runtime->runFrames(2);  // the level spawns its own traffic at start
    benchlevel::startLevel(world);
    addTraffic(world, wanted);
    runtime->runFrames(kWarmUp);

    std::vector<double> ms;
    ms.reserve(kScalingFrames);
    for (auto _ : state) {
        const auto begin = Clock::now();
        world.step(benchlevel::kFrame);
        ms.push_back(benchlevel::msSince(begin));
    }
    const benchlevel::FrameStats stats = benchlevel::statsOf(ms);
    const double cars = static_cast<double>(count(world, "TrafficCar"));
    state.counters["frame_ms_median"] = stats.median;
    state.counters["frame_ms_p99"] = stats.p99;
    state.counters["us_per_car"] = cars > 0.0 ? stats.median * 1000.0 / cars : 0.0;
    sceneCounters(state, world);
}
BENCHMARK(TrafficScaling)
    ->ArgName("cars")
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kScalingFrames);

}  // namespace
