// The level scene ("The City 1") at Level 10 drawn offscreen at 1280x720 through SDL's offscreen
// driver: on this machine Mesa's software renderer, which stands in for a low-end phone's GPU.
// Each iteration is one frame as the program shows it: World::step, Renderer::render, the widgets
// and overlay (UiRenderer::render) and a wait until the drawing is done.
//
// Counters: frame_ms_median (aim: under 16.7 ms) and frame_ms_p99 over the frames timed,
// draw_calls per frame (3D passes), instances (mesh instances in the frame) and peak_rss_mb (the
// process's peak resident memory with the level drawn: GL driver included).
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
#include "platform/render/FrameScene.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiRenderer.h"

namespace {

using namespace iron;

void LevelSceneFrame(benchmark::State& state) {
    std::string error;
    std::unique_ptr<GlContext> context = GlContext::create({{1280, 720}, true}, &error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto owned = benchlevel::makeRuntime("render-frame");
    WorldBuilder& runtime = *owned;
    if (!benchlevel::loadLevel(runtime)) {
        state.SkipWithError("the level scene does not load");
        return;
    }
    runtime.runFrames(60);  // past the start handlers: environment spawned, forms placed
    Renderer renderer;
    UiRenderer ui(runtime.world().log(), {.spriteFolder = std::filesystem::path(IRONSHIFT_ASSET_DIR) / "sprites"});
    const Viewport viewport{0, 0, 1280, 720};

    std::vector<double> ms;
    std::size_t instances = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        runtime.world().step(1.0f / 60.0f);
        renderer.render(runtime.world(), viewport);
        ui.render(runtime.world(), {1280, 720});
        context->finish();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        context->swap();
    }
    const FrameScene frame = gatherFrame(runtime.world(), {1280, 720});
    for (const InstanceBatch& b : frame.batches) instances += b.opaque.size() + b.transparent.size();

    const benchlevel::FrameStats stats = benchlevel::statsOf(ms);
    state.counters["frame_ms_median"] = stats.median;
    state.counters["frame_ms_p99"] = stats.p99;
    state.counters["draw_calls"] = renderer.drawCalls();
    state.counters["instances"] = static_cast<double>(instances);
    state.counters["peak_rss_mb"] = benchlevel::peakRssMb();
    benchlevel::writeFrameTimes("LevelSceneFrame", ms);
    if (const char* shot = std::getenv("IRONSHIFT_BENCH_SCREENSHOT")) {
        renderer.render(runtime.world(), viewport);
        ui.render(runtime.world(), {1280, 720});
        if (!writePng(context->readPixels(), shot, &error)) std::cerr << error << "\n";
    }
}
BENCHMARK(LevelSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
