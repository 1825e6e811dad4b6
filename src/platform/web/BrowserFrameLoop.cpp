#include "platform/web/BrowserFrameLoop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/app/host/DrawableCap.h"
#include "platform/app/run/RenderSystems.h"
#include "platform/app/run/RunTheater.h"
#include "platform/app/run/SettingsApplier.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/input/SdlInput.h"
#include "platform/render/gl/GlContext.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/storage/SettingsStore.h"

namespace iron {

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr const char* kCanvas = "#canvas";

std::uint64_t settingsWrites(const WorldBuilder& built) { return built.settings() ? built.settings()->writes() : 0; }
}  // namespace

BrowserFrameLoop::BrowserFrameLoop(WorldBuilder& built, GlContext& context, BrowserDataSync sync)
    : built_(built), context_(context), sync_(std::move(sync)) {
    fitCanvas();
    tellInputTheWindowSize(built_.world(), context_.window());
}

void BrowserFrameLoop::pumpEvents() {
    World& world = built_.world();
    SdlInput* input = world.services().find<SdlInput>();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (window_.handle(event)) tellInputTheWindowSize(world, context_.window());
        if (input != nullptr) input->handle(event);
    }
}

// SDL sizes the canvas to its CSS size; the page's pixels are the CSS size times the device
// pixel ratio, capped, and capped lower while the quality is automatic on a machine that holds
// only Low. Touches arrive in CSS units, so only the drawing changes.
void BrowserFrameLoop::fitCanvas() {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size(kCanvas, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS) return;
    World& world = built_.world();
    const PlayerSettings* settings = PlayerSettings::find(world);
    const SettingsApplier* applier = world.findSystem<SettingsApplier>();
    const double litPass = settings != nullptr && applier != nullptr && settings->automaticQuality() ? applier->litPassMsPerMegapixel() : 0.0;
    const glm::ivec2 want = automaticDrawableSize({static_cast<float>(cssW), static_cast<float>(cssH)},
                                                  static_cast<float>(emscripten_get_device_pixel_ratio()), litPass);
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    if (w != want.x || h != want.y) emscripten_set_canvas_element_size(kCanvas, want.x, want.y);
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(context_.window(), &windowW, &windowH);
    if (windowW != static_cast<int>(cssW) || windowH != static_cast<int>(cssH)) {
        tellInputTheWindowSize(built_.world(), context_.window());
    }
}

bool BrowserFrameLoop::step() {
    if (ended_) return false;
    World& world = built_.world();
    pumpEvents();
    const bool paused = window_.paused();
    if (paused) pacer_.pause();
    const int due = paused ? 0 : pacer_.framesDue(emscripten_get_now() / 1000.0);
    // A run that keeps its input for "Watch again" steps and draws through it.
    auto* theater = dynamic_cast<RunTheater*>(world.services().find<ReplayTheater>());
    for (int i = 0; i < due && !built_.stopRequested(); ++i) {
        if (theater != nullptr) theater->stepFrame(built_, kFrameTime);
        else built_.stepFrame(kFrameTime);
        ++frames_;
    }
    if (built_.stopRequested()) {
        ended_ = true;
        built_.shutdown();
        sync_.syncNow(settingsWrites(built_));
        return false;
    }
    if (due > 0) sync_.afterFrame(settingsWrites(built_));
    if (paused) return true;  // nothing new to show; the page keeps the last frame
    fitCanvas();
    drawFrame(theater != nullptr ? theater->shown(world) : world, context_);
    return true;
}

}  // namespace iron
