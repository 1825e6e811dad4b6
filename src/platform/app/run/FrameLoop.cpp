#include "platform/app/run/FrameLoop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/app/host/X11WindowWatch.h"
#include "platform/app/run/RenderSystems.h"
#include "platform/app/run/RunTheater.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/audio/AudioMixer.h"
#include "platform/input/SdlInput.h"
#include "platform/render/gl/GlContext.h"

namespace iron {

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;
// How long a paused loop sleeps waiting for an event: short enough to notice a restore at once.
constexpr int kPausedWaitMs = 50;

// A run reports the first thing that went wrong with its pictures: the rest follow from it.
void keepFirstFailure(const Checked<void>& done, std::string& first) {
    if (!done && first.empty()) first = done.error();
}
}  // namespace

FrameLoop::FrameLoop(WorldBuilder& built, GlContext& context, FrameLoopOptions options)
    : built_(built), context_(context), options_(std::move(options)) {}

double FrameLoop::clockSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void FrameLoop::pumpEvents(FrameLoopResult& result) {
    World& world = built_.world();
    SdlInput* input = world.services().find<SdlInput>();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) result.closed = true;
        // A hidden offscreen window has no focus or size of its own to follow.
        if (!context_.offscreen()) {
            if (window_.handle(event)) tellInputTheWindowSize(world, context_.window());
            result.closed = result.closed || window_.closed();
            (void)X11WindowWatch::handle(event);
        }
        // Focus loss goes to the input too: it lets go of every key and finger held.
        if (input != nullptr) input->handle(event);
    }
    if (!context_.offscreen() && X11WindowWatch::windowGone()) result.closed = result.windowGone = true;
    if (!context_.offscreen() && X11WindowWatch::connectionLost()) result.displayLost = true;
}

void FrameLoop::keepPicture(int before, bool finished, FrameLoopResult& result) {
    const bool shot = options_.screenshots && (finished || options_.screenshots->dueBetween(before, result.frames));
    const bool filmed = options_.video && result.frames != before && VideoWriter::due(result.frames);
    if (!shot && !filmed) return;
    const RgbaImage picture = context_.readPixels();
    if (shot) {
        World& world = built_.world();
        const ShotLevel* level = world.services().find<ShotLevel>();
        keepFirstFailure(options_.screenshots->write(picture, result.frames, world.activeSceneName(),
                                                     level != nullptr && level->name ? level->name(world) : std::string()),
                         result.screenshotError);
    }
    if (filmed) keepFirstFailure(options_.video->add(picture), result.videoError);
}

FrameLoopResult FrameLoop::run() {
    World& world = built_.world();
    // A run that keeps its input for "Watch again" steps and draws through it.
    auto* theater = dynamic_cast<RunTheater*>(world.services().find<ReplayTheater>());
    FrameLoopResult result;
    tellInputTheWindowSize(world, context_.window());
    const auto limitReached = [&] { return options_.frames && result.frames >= *options_.frames; };

    while (true) {
        pumpEvents(result);
        // Nothing is left to draw into.
        if (result.windowGone) break;
        const bool paused = options_.paced && window_.paused();
        // Sound holds while the window is in the background, as game time does.
        if (auto* mixer = world.findSystem<AudioMixer>()) mixer->setPaused(!context_.offscreen() && window_.paused());
        bool finished = result.closed || built_.stopRequested() || limitReached();
        const int before = result.frames;
        if (!finished) {
            int due = 1;
            if (options_.paced) {
                // Time spent paused is not made up afterwards.
                if (paused) pacer_.pause();
                due = paused ? 0 : pacer_.framesDue(clockSeconds());
            }
            if (options_.frames) due = std::min(due, *options_.frames - result.frames);
            for (int i = 0; i < due && !built_.stopRequested(); ++i) {
                if (theater != nullptr) theater->stepFrame(built_, kFrameTime);
                else built_.stepFrame(kFrameTime);
                ++result.frames;
            }
            finished = built_.stopRequested() || limitReached();
        }
        if (window_.minimised() && !finished) {
            SDL_WaitEventTimeout(nullptr, kPausedWaitMs);
            continue;
        }

        drawFrame(theater != nullptr ? theater->shown(world) : world, context_);
        ++result.renders;
        keepPicture(before, finished, result);
        context_.swap();
        if (finished) break;
        if (paused) SDL_WaitEventTimeout(nullptr, kPausedWaitMs);
    }
    if (options_.video) keepFirstFailure(options_.video->finish(), result.videoError);
    built_.shutdown();
    return result;
}

}  // namespace iron
