// The level scene ("The City 1") at Level 10 drawn offscreen through SDL's offscreen driver: on
// this machine Mesa's software renderer, which stands in for a low-end phone's GPU. Each
// iteration is one frame as the program shows it: World::step, Renderer::render, the widgets and
// overlay (UiRenderer::render), a wait until the drawing is done, and the swap (which bounds the
// frames in flight).
//
// Alternated with each frame, on the same context, the bench draws a baseline: one full-screen
// pass of the game's own lit fragment shader (sun, one shadow lookup, fog) and nothing else, the
// least a lit 3D frame of this size can cost on this GPU. The ratio of the two says how much
// more than that the game's frame costs, whatever the machine.
//
// The level is in play: the mission dialog's Start was pressed, the timer runs. Every swap of the
// game's blocks is timed, frames 60 to 540 of the run in play (48 blocks of 10, alternated with
// as many blocks of the baseline), as a player sees them: frame_ms_mean, frame_ms_p95 and
// frame_ms_p99 of the swap-to-swap times beside the median. baseline_drift is the largest over
// the smallest of the baseline's median in each quarter of the run: how much the machine's speed
// moved under the run (a report refuses figures whose baseline drifted).
//
// Counters: frame_ms_median (aim: under 16.7 ms; the median over the blocks of their time per
// frame), frame_ms_p99 (of the times from swap to swap), latency_ms_median (one frame on its own,
// from its step to the end of its drawing), baseline_ms_median (timed the same way) and
// ratio_to_baseline, main_thread_ms (CPU time of the main thread per
// frame: simulation, culling, batching, the driver's work on the calling thread),
// cpu_ms_all_threads (every thread, the GL driver's included), cpu_ms_frame and cpu_ms_baseline
// (the same over the game's blocks alone and the baseline's alone) and cpu_ratio_to_baseline,
// draw_calls per frame (3D passes),
// instances (mesh instances in the frame before culling), peak_rss_mb (the process's peak
// resident memory with the level drawn), width and height; then, from a few more frames with
// pipeline-statistics queries where the driver has them, per pass: screens_<pass> (fragment
// shader invocations over the frame's pixels), draws_<pass> and instances_<pass>.
// IRONSHIFT_BENCH_SIZE=WxH sets the frame's size (1280x720 unless set).
// IRONSHIFT_BENCH_LEVEL=1..10 plays that level (10 unless set).
// IRONSHIFT_BENCH_QUALITY=auto|low|medium|high: auto lets the game measure the machine and pick
// the quality and hold the frame by the render scale as a player's window does (auto_level,
// auto_lit_pass_ms, render_scale at the end, scale_changes); the others set the player's choice;
// unset: High at full size, the pictures the same on any machine.
// overlay_wall_ms and overlay_cpu_ms: the widgets' drawing per frame on the main thread, in wall
// and CPU time (a wall time far above the CPU time is the driver holding the thread);
// render_wall_ms and render_cpu_ms the same for the 3D view's submission, swap_wall_ms and
// swap_cpu_ms for the swap. Where the GPU is the slower side, the main thread waits for it in
// one of them: in the 3D view's, when a pass's first draw needs the driver's earlier work done.
// IRONSHIFT_BENCH_SHADOW_MAP=texels sets the shadow map's edge, to weigh it (0: no shadows).
// IRONSHIFT_BENCH_RENDER_SCALE=s sets the render scale.
// LevelScenePlainLookFrame is the same frame with the fuller look switched off (RenderList::
// setDetail(false): no lit windows, lamp pools, snowfall, fire, sparks, trails, model trim), to
// weigh what the look costs; IRONSHIFT_BENCH_MODE=0..3 draws both in another environment ("LevelNum").
// IRONSHIFT_BENCH_SCREENSHOT=file.png writes the last frame, to look at what was measured;
// IRONSHIFT_BENCH_OUT=dir writes the frame times to dir/LevelSceneFrame<suffix>.frames.csv, with
// IRONSHIFT_BENCH_SUFFIX (empty unless set) telling runs apart.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "BenchLevel.h"
#include "platform/app/run/RenderSystems.h"
#include "platform/app/run/SettingsApplier.h"
#include "platform/render/FrameScene.h"
#include "platform/render/RenderList.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/LitPassProbe.h"
#include "platform/render/gl/Renderer.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/storage/SettingsStore.h"

namespace {

using namespace iron;

constexpr int kCountedFrames = 10;
constexpr int kBlock = 10;  // frames per timed block
constexpr int kRounds = 4;  // the baseline's drift is measured between quarters of the run
constexpr int kLatencyFrames = 30;

glm::ivec2 frameSize() {
    glm::ivec2 size{1280, 720};
    if (const char* s = std::getenv("IRONSHIFT_BENCH_SIZE")) {
        int w = 0, h = 0;
        if (std::sscanf(s, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) size = {w, h};
    }
    return size;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

std::string counterName(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

void drawLevelFrames(benchmark::State& state, bool fullLook) {
    const glm::ivec2 pixels = frameSize();
    Checked<std::unique_ptr<GlContext>> opened = GlContext::create({pixels, true});
    if (!opened) {
        state.SkipWithError(opened.error().c_str());
        return;
    }
    const std::unique_ptr<GlContext> context = std::move(opened).value();
    auto owned = benchlevel::makeRuntime("render-frame");
    WorldBuilder& runtime = *owned;
    World& world = runtime.world();
    if (const char* mode = std::getenv("IRONSHIFT_BENCH_MODE")) runtime.settings()->setInt("LevelNum", std::atoi(mode));
    RenderList::of(world).setDetail(fullLook);
    installRendering(world, IRONSHIFT_ASSET_DIR);  // the scene and the widgets, as the program draws them
    SettingsApplier* applier = world.findSystem<SettingsApplier>();
    const std::string quality = std::getenv("IRONSHIFT_BENCH_QUALITY") != nullptr ? std::getenv("IRONSHIFT_BENCH_QUALITY") : "";
    const bool automatic = quality == "auto";
    if (applier != nullptr) applier->setMeasuresMachine(automatic);
    if (quality == "low" || quality == "medium" || quality == "high") {
        PlayerSettings::find(world)->set(setting::kQuality, quality == "low" ? 0 : quality == "medium" ? 1 : 2);
    }
    int level = benchlevel::kLastLevel;
    if (const char* l = std::getenv("IRONSHIFT_BENCH_LEVEL")) level = std::clamp(std::atoi(l), 1, 10) - 1;
    if (!benchlevel::loadLevel(runtime, level)) {
        state.SkipWithError("the level scene does not load");
        return;
    }
    runtime.runFrames(2);
    benchlevel::startLevel(world);
    runtime.runFrames(60);  // past the start handlers: environment spawned, forms placed
    Renderer& renderer = world.findSystem<SceneRenderSystem>()->renderer();
    if (const char* texels = std::getenv("IRONSHIFT_BENCH_SHADOW_MAP")) renderer.setShadowMapSize(std::atoi(texels));
    if (const char* scale = std::getenv("IRONSHIFT_BENCH_RENDER_SCALE")) renderer.setRenderScale(std::strtof(scale, nullptr));
    const Viewport viewport{0, 0, pixels.x, pixels.y};
    const auto draw = [&] {
        world.services().runRender(world, viewport);
        world.services().runOverlay(world, viewport);
    };
    gl::LitPassProbe baseline;
    // A few pictures first: the driver builds its shaders' code for the frame's states, and the
    // automatic quality measures the machine at its second picture.
    for (int i = 0; i < 3; ++i) {
        world.step(benchlevel::kFrame);
        draw();
        context->swap();
    }

    // Blocks of frames as the program runs them: each swapped with the frames in flight bounded,
    // so the main thread steps and issues the next frame while the GPU draws the last; the block's time
    // runs until its last frame is done. The baseline's blocks alternate with the game's.
    std::vector<double> ms, blockMs, baseMs, latencyMs;
    double mainThreadMs = 0.0, frameCpuMs = 0.0, baseCpuMs = 0.0, overlayWallMs = 0.0, overlayCpuMs = 0.0;
    double renderWallMs = 0.0, renderCpuMs = 0.0, swapWallMs = 0.0, swapCpuMs = 0.0;
    const double cpuBegin = benchlevel::processCpuMs();
    for (auto _ : state) {
        context->finish();
        const double frameCpuBegin = benchlevel::processCpuMs();
        auto last = benchlevel::Clock::now();
        const auto blockBegin = last;
        for (int i = 0; i < kBlock; ++i) {
            const double threadBegin = threadCpuMs();
            world.step(benchlevel::kFrame);
            const double renderCpuBegin = threadCpuMs();
            const auto renderBegin = benchlevel::Clock::now();
            world.services().runRender(world, viewport);
            renderWallMs += benchlevel::msSince(renderBegin);
            renderCpuMs += threadCpuMs() - renderCpuBegin;
            const double overlayCpuBegin = threadCpuMs();
            const auto overlayBegin = benchlevel::Clock::now();
            world.services().runOverlay(world, viewport);
            overlayWallMs += benchlevel::msSince(overlayBegin);
            overlayCpuMs += threadCpuMs() - overlayCpuBegin;
            const double swapCpuBegin = threadCpuMs();
            const auto swapBegin = benchlevel::Clock::now();
            context->swap();
            swapWallMs += benchlevel::msSince(swapBegin);
            swapCpuMs += threadCpuMs() - swapCpuBegin;
            mainThreadMs += threadCpuMs() - threadBegin;
            ms.push_back(benchlevel::msSince(last));
            last = benchlevel::Clock::now();
        }
        context->finish();
        blockMs.push_back(benchlevel::msSince(blockBegin) / kBlock);
        frameCpuMs += benchlevel::processCpuMs() - frameCpuBegin;

        state.PauseTiming();
        const double baseCpuBegin = benchlevel::processCpuMs();
        const auto baseBegin = benchlevel::Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            baseline.draw(pixels);
            context->swap();
        }
        context->finish();
        baseMs.push_back(benchlevel::msSince(baseBegin) / kBlock);
        baseCpuMs += benchlevel::processCpuMs() - baseCpuBegin;
        // The baseline's blocks are no frames of the game's: the render scale's governor must not count them.
        if (applier != nullptr) applier->restartFrameTiming();
        state.ResumeTiming();
    }
    // One frame on its own, from the step to the end of its drawing: what a frame's latency is.
    for (int i = 0; i < kLatencyFrames; ++i) {
        context->finish();
        const auto begin = benchlevel::Clock::now();
        world.step(benchlevel::kFrame);
        draw();
        context->finish();
        latencyMs.push_back(benchlevel::msSince(begin));
        context->swap();
    }
    const double cpuAll = benchlevel::processCpuMs() - cpuBegin;
    std::size_t instances = 0;
    const FrameScene frame = gatherFrame(world, pixels);
    for (const InstanceBatch& b : frame.batches) instances += b.opaque.size() + b.transparent.size();

    const benchlevel::FrameStats stats = benchlevel::statsOf(ms);
    const benchlevel::FrameStats blocks = benchlevel::statsOf(blockMs);
    const benchlevel::FrameStats base = benchlevel::statsOf(baseMs);
    const benchlevel::FrameStats latency = benchlevel::statsOf(latencyMs);
    const auto frames = static_cast<double>(ms.size());
    state.counters["frame_ms_median"] = blocks.median;
    state.counters["frame_ms_p99"] = stats.p99;
    state.counters["frame_ms_mean"] = stats.mean;
    state.counters["frame_ms_p95"] = stats.p95;
    state.counters["swap_ms_median"] = stats.median;
    state.counters["frames_timed"] = frames;
    state.counters["overlay_wall_ms"] = overlayWallMs / frames;
    state.counters["overlay_cpu_ms"] = overlayCpuMs / frames;
    state.counters["render_wall_ms"] = renderWallMs / frames;
    state.counters["render_cpu_ms"] = renderCpuMs / frames;
    state.counters["swap_wall_ms"] = swapWallMs / frames;
    state.counters["swap_cpu_ms"] = swapCpuMs / frames;
    state.counters["level"] = level + 1;
    // The baseline's median in each quarter of the run: how far the machine's speed moved.
    std::vector<double> roundMedians;
    const std::size_t perRound = std::max<std::size_t>(1, baseMs.size() / kRounds);
    for (std::size_t r = 0; r + perRound <= baseMs.size(); r += perRound) {
        roundMedians.push_back(benchlevel::statsOf({baseMs.begin() + static_cast<std::ptrdiff_t>(r),
                                                    baseMs.begin() + static_cast<std::ptrdiff_t>(r + perRound)}).median);
    }
    const auto [least, most] = std::minmax_element(roundMedians.begin(), roundMedians.end());
    state.counters["baseline_drift"] = roundMedians.empty() || *least <= 0.0 ? 0.0 : *most / *least;
    if (PlayerSettings* settings = PlayerSettings::find(world)) state.counters["quality_level"] = settings->effectiveQuality();
    state.counters["render_scale"] = renderer.renderScale();
    if (automatic && applier != nullptr) {
        state.counters["auto_level"] = PlayerSettings::find(world)->automaticPick();
        state.counters["auto_lit_pass_ms"] = applier->litPassMsPerMegapixel() * pixels.x * pixels.y / 1.0e6;
        state.counters["scale_changes"] = applier->governor().changes();
    }
    state.counters["latency_ms_median"] = latency.median;
    state.counters["baseline_ms_median"] = base.median;
    state.counters["ratio_to_baseline"] = base.median > 0.0 ? blocks.median / base.median : 0.0;
    state.counters["main_thread_ms"] = mainThreadMs / frames;
    // Both the frames and the baselines ran in this time; the baseline's share is small.
    state.counters["cpu_ms_all_threads"] = cpuAll / frames;
    // The game's frames alone and the baseline's alone: on a shared machine the CPU time a frame
    // takes swings far less than its wall time, so their ratio is the steadier one.
    state.counters["cpu_ms_frame"] = frameCpuMs / frames;
    state.counters["cpu_ms_baseline"] = baseCpuMs / frames;
    state.counters["cpu_ratio_to_baseline"] = baseCpuMs > 0.0 ? frameCpuMs / baseCpuMs : 0.0;
    state.counters["draw_calls"] = renderer.drawCalls();
    state.counters["instances"] = static_cast<double>(instances);
    state.counters["width"] = pixels.x;
    state.counters["height"] = pixels.y;
    state.counters["peak_rss_mb"] = benchlevel::peakRssMb();
    const char* suffix = std::getenv("IRONSHIFT_BENCH_SUFFIX");
    benchlevel::writeFrameTimes(std::string(fullLook ? "LevelSceneFrame" : "LevelScenePlainLookFrame") + (suffix != nullptr ? suffix : ""),
                                ms);

    // Where the frame goes: a few more frames with each pass's fragments counted (the counting
    // waits for every pass, so these frames are not timed).
    const bool counted = renderer.countFragments(true);
    GLuint widgetQuery = 0;
    if (counted) glGenQueries(1, &widgetQuery);
    std::map<std::string, std::array<double, 3>> perPass;  // fragments, draws, instances
    double widgetFragments = 0.0;
    for (int i = 0; i < kCountedFrames; ++i) {
        world.step(benchlevel::kFrame);
        world.services().runRender(world, viewport);
        for (const RenderPassFigures& p : renderer.passes()) {
            std::array<double, 3>& sum = perPass[p.name];
            sum[0] += static_cast<double>(std::max<std::int64_t>(p.fragments, 0));
            sum[1] += p.drawCalls;
            sum[2] += static_cast<double>(p.instances);
        }
        if (counted) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, widgetQuery);
        world.services().runOverlay(world, viewport);
        if (counted) {
            glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
            GLuint64 n = 0;
            glGetQueryObjectui64v(widgetQuery, GL_QUERY_RESULT, &n);
            widgetFragments += static_cast<double>(n);
        }
        context->finish();
        context->swap();
    }
    renderer.countFragments(false);
    if (counted) glDeleteQueries(1, &widgetQuery);
    const double screen = static_cast<double>(pixels.x) * static_cast<double>(pixels.y) * kCountedFrames;
    state.counters["fragments_counted"] = counted ? 1 : 0;
    for (const auto& [name, sum] : perPass) {
        if (counted) state.counters["screens_" + counterName(name)] = sum[0] / screen;
        state.counters["draws_" + counterName(name)] = sum[1] / kCountedFrames;
        state.counters["instances_" + counterName(name)] = sum[2] / kCountedFrames;
    }
    if (counted) state.counters["screens_widgets"] = widgetFragments / screen;

    if (const char* shot = std::getenv("IRONSHIFT_BENCH_SCREENSHOT")) {
        draw();
        if (const Checked<void> written = writePng(context->readPixels(), shot); !written) std::cerr << written.error() << "\n";
    }
}
void LevelSceneFrame(benchmark::State& state) { drawLevelFrames(state, true); }
void LevelScenePlainLookFrame(benchmark::State& state) { drawLevelFrames(state, false); }
BENCHMARK(LevelSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(48);
BENCHMARK(LevelScenePlainLookFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
