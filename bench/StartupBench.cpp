// How long the player waits: from nothing to the first frame of the main menu, and from the level
// scene's file to its first frame. Each iteration starts again from scratch (a fresh runtime,
// so the scene files are read and checked again each time), and the figure is the median.
//
// What the numbers should show:
//  - MainMenuStartup: the offscreen GL context at 1280x720, the runtime (type registry, world,
//    settings store, scene loader and build order), "MainMenu3" loaded, its first frame stepped,
//    drawn (3D and widgets) and finished. Aim: under 300 ms. The process's own start (loading
//    shared libraries) comes on top and is not counted.
//  - LevelLoad: "The City 1" at Level 10 from its file to the end of its first simulated frame,
//    headless (read, check, resolve, build, the start handlers: environment, traffic, enemies).
//    Aim: under 100 ms.
//  - LevelLoadRendered: the same, from the main menu of a running program, to the end of the
//    level's first drawn frame (the meshes go to the GPU on the way).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchLevel.h"
#include "platform/app/run/RenderSystems.h"
#include "platform/render/gl/GlContext.h"

namespace {

using namespace iron;
using benchlevel::Clock;

constexpr glm::ivec2 kPixels{1280, 720};
constexpr int kRuns = 10;

// A drawn frame as the program shows it: the world stepped, the scene and the widgets drawn by
// the render systems, and the drawing finished.
void drawnFrame(WorldBuilder& runtime, GlContext& context) {
    World& world = runtime.world();
    world.step(benchlevel::kFrame);
    const Viewport viewport{0, 0, kPixels.x, kPixels.y};
    world.services().runRender(world, viewport);
    world.services().runOverlay(world, viewport);
    context.finish();
}

void report(benchmark::State& state, const std::vector<double>& ms) {
    const benchlevel::FrameStats stats = benchlevel::statsOf(ms);
    state.counters["ms_median"] = stats.median;
    state.counters["ms_max"] = stats.max;
}

void MainMenuStartup(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto begin = Clock::now();
        Checked<std::unique_ptr<GlContext>> opened = GlContext::create({kPixels, true});
        if (!opened) {
            state.SkipWithError(opened.error().c_str());
            return;
        }
        const std::unique_ptr<GlContext> context = std::move(opened).value();
        auto runtime = benchlevel::makeRuntime("startup");
        installRendering(runtime->world(), IRONSHIFT_ASSET_DIR);
        if (!runtime->loadScene("MainMenu3")) {
            state.SkipWithError("the main menu does not load");
            return;
        }
        drawnFrame(*runtime, *context);
        runtime.reset();  // the render systems go while their context is current
        ms.push_back(benchlevel::msSince(begin));
    }
    report(state, ms);
}
BENCHMARK(MainMenuStartup)->Unit(benchmark::kMillisecond)->Iterations(kRuns);

void LevelLoad(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = benchlevel::makeRuntime("level-load");
        state.ResumeTiming();
        const auto begin = Clock::now();
        if (!benchlevel::loadLevel(*runtime)) {
            state.SkipWithError("the level scene does not load");
            return;
        }
        runtime->world().step(benchlevel::kFrame);
        ms.push_back(benchlevel::msSince(begin));
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
    report(state, ms);
}
BENCHMARK(LevelLoad)->Unit(benchmark::kMillisecond)->Iterations(kRuns);

void LevelLoadRendered(benchmark::State& state) {
    Checked<std::unique_ptr<GlContext>> opened = GlContext::create({kPixels, true});
    if (!opened) {
        state.SkipWithError(opened.error().c_str());
        return;
    }
    const std::unique_ptr<GlContext> context = std::move(opened).value();
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = benchlevel::makeRuntime("level-load-rendered");
        installRendering(runtime->world(), IRONSHIFT_ASSET_DIR);
        bool menu = runtime->loadScene("MainMenu3");
        if (menu) drawnFrame(*runtime, *context);
        state.ResumeTiming();
        if (!menu) {
            state.SkipWithError("the main menu does not load");
            return;
        }
        const auto begin = Clock::now();
        if (!benchlevel::loadLevel(*runtime)) {
            state.SkipWithError("the level scene does not load");
            return;
        }
        drawnFrame(*runtime, *context);
        ms.push_back(benchlevel::msSince(begin));
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
    report(state, ms);
}
BENCHMARK(LevelLoadRendered)->Unit(benchmark::kMillisecond)->Iterations(kRuns);

}  // namespace
