// The level scene ("The City 1") at Level 10 drawn offscreen at 1280x720 through SDL's offscreen
// driver: on this machine Mesa's software renderer, which stands in for a low-end phone's GPU.
// Each iteration is one frame as the program shows it: World::step, Renderer::render, the widgets
// and overlay (UiRenderer::render) and a wait until the drawing is done.
//
// The level is in play: the mission dialog's Start was pressed, the timer runs.
//
// Counters: frame_ms_median (aim: under 16.7 ms) and frame_ms_p99 over the frames timed,
// cpu_ms_all_threads (CPU time of every thread per frame, the GL driver's included: steadier than
// wall time on a busy machine), draw_calls per frame (3D passes), instances (mesh instances in the
// frame) and peak_rss_mb (the process's peak resident memory with the level drawn).
// IRONSHIFT_BENCH_SHADOW_MAP=texels sets the shadow map's edge, to weigh it.
// IRONSHIFT_BENCH_SCREENSHOT=file.png writes the last frame, to look at what was measured;
// IRONSHIFT_BENCH_OUT=dir writes the frame times to dir/LevelSceneFrame.frames.csv.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "BenchLevel.h"
#include "platform/app/RenderSystems.h"
#include "platform/render/FrameScene.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"

namespace {

using namespace iron;

constexpr glm::ivec2 kPixels{1280, 720};

void LevelSceneFrame(benchmark::State& state) {
    std::string error;
    std::unique_ptr<GlContext> context = GlContext::create({kPixels, true}, &error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto owned = benchlevel::makeRuntime("render-frame");
    WorldBuilder& runtime = *owned;
    World& world = runtime.world();
    installRendering(world, IRONSHIFT_ASSET_DIR);  // the scene and the widgets, as the program draws them
    if (!benchlevel::loadLevel(runtime)) {
        state.SkipWithError("the level scene does not load");
        return;
    }
    runtime.runFrames(2);
    benchlevel::startLevel(world);
    runtime.runFrames(60);  // past the start handlers: environment spawned, forms placed
    Renderer& renderer = world.findSystem<SceneRenderSystem>()->renderer();
    if (const char* texels = std::getenv("IRONSHIFT_BENCH_SHADOW_MAP")) renderer.setShadowMapSize(std::atoi(texels));
    const Viewport viewport{0, 0, kPixels.x, kPixels.y};
    const auto draw = [&] {
        world.engine().runRender(world, viewport);
        world.engine().runOverlay(world, viewport);
    };

    std::vector<double> ms;
    const double cpuBegin = benchlevel::processCpuMs();
    for (auto _ : state) {
        const auto begin = benchlevel::Clock::now();
        world.step(benchlevel::kFrame);
        draw();
        context->finish();
        ms.push_back(benchlevel::msSince(begin));
        context->swap();
    }
    const double cpuPerFrame = (benchlevel::processCpuMs() - cpuBegin) / static_cast<double>(ms.size());
    std::size_t instances = 0;
    const FrameScene frame = gatherFrame(world, kPixels);
    for (const InstanceBatch& b : frame.batches) instances += b.opaque.size() + b.transparent.size();

    const benchlevel::FrameStats stats = benchlevel::statsOf(ms);
    state.counters["frame_ms_median"] = stats.median;
    state.counters["frame_ms_p99"] = stats.p99;
    state.counters["cpu_ms_all_threads"] = cpuPerFrame;
    state.counters["draw_calls"] = renderer.drawCalls();
    state.counters["instances"] = static_cast<double>(instances);
    state.counters["peak_rss_mb"] = benchlevel::peakRssMb();
    benchlevel::writeFrameTimes("LevelSceneFrame", ms);
    if (const char* shot = std::getenv("IRONSHIFT_BENCH_SCREENSHOT")) {
        draw();
        if (!writePng(context->readPixels(), shot, &error)) std::cerr << error << "\n";
    }
}
BENCHMARK(LevelSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
