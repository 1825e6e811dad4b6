// The level scene ("The City 1") drawn offscreen at 1280x720 through SDL's offscreen driver: on
// this machine Mesa's software renderer, which stands in for a low-end phone's GPU. Each
// iteration is one frame: World::step, Renderer::render and a wait until the drawing is done.
//
// Counters: frame_ms_median and frame_ms_p99 over the frames timed, draw_calls per frame, and
// instances (mesh instances in the frame). IRONSHIFT_BENCH_SCREENSHOT=file.png writes the last
// frame, to look at what was measured.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "game/GameTypes.h"
#include "platform/app/WorldBuilder.h"
#include "platform/render/FrameScene.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"

namespace {

using namespace iron;

void LevelSceneFrame(benchmark::State& state) {
    std::string error;
    std::unique_ptr<GlContext> context = GlContext::create({{1280, 720}, true}, &error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "ironshift-render-bench";
    std::filesystem::create_directories(data);
    WorldConfig config;
    config.assetDir = IRONSHIFT_ASSET_DIR;
    config.dataDir = data;
    config.registerGame = ironshift::registerGameTypes;
    WorldBuilder runtime(config);
    if (!runtime.loadScene("The City 1")) {
        state.SkipWithError("the level scene does not load");
        return;
    }
    runtime.runFrames(60);  // past the start handlers: environment spawned, forms placed
    Renderer renderer;
    const Viewport viewport{0, 0, 1280, 720};

    std::vector<double> ms;
    std::size_t instances = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        runtime.world().step(1.0f / 60.0f);
        renderer.render(runtime.world(), viewport);
        context->finish();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        context->swap();
    }
    const FrameScene frame = gatherFrame(runtime.world(), {1280, 720});
    for (const InstanceBatch& b : frame.batches) instances += b.opaque.size() + b.transparent.size();

    std::sort(ms.begin(), ms.end());
    const auto percentile = [&](double p) {
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
    };
    state.counters["frame_ms_median"] = percentile(0.5);
    state.counters["frame_ms_p99"] = percentile(0.99);
    state.counters["draw_calls"] = renderer.drawCalls();
    state.counters["instances"] = static_cast<double>(instances);
    if (const char* shot = std::getenv("IRONSHIFT_BENCH_SCREENSHOT")) {
        renderer.render(runtime.world(), viewport);
        if (!writePng(context->readPixels(), shot, &error)) std::cerr << error << "\n";
    }
}
BENCHMARK(LevelSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
