/*
 * Plays a run's frames with or without pictures and gathers how it went. playFrames either steps
 * the world headless or hands over to runRendered, which opens the context, installs rendering and
 * input around it, lets a FrameLoop play to its end and copies the loop's result into the caller's
 * RenderedRun. That struct is what reportPictures later prints from, after the context and the
 * loop are gone. The order in which runRendered creates its locals matters, because they are torn
 * down in reverse when it returns.
 */
#include "platform/app/run/RenderedRun.h"

#include <SDL.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/app/host/AppIcon.h"
#include "platform/app/host/FrameSizeLimit.h"
#include "platform/app/host/VideoWriter.h"
#include "platform/app/host/X11WindowWatch.h"
#include "platform/app/run/FrameLoop.h"
#include "platform/app/run/RenderSystems.h"
#include "platform/app/run/SettingsApplier.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/render/gl/GlContext.h"

namespace iron {

namespace {

// Gamepads are found through SDL's game-controller part, which a window's run keeps up.
class GamepadsUp {
public:
    // SDL counts the starts of a subsystem, so a quit is owed only for a start that succeeded; the
    // flag keeps a failed start from taking away one made elsewhere.
    GamepadsUp() : up_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}
    ~GamepadsUp() {
        if (up_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // A copy would quit the subsystem a second time for a single start.
    GamepadsUp(const GamepadsUp&) = delete;
    GamepadsUp& operator=(const GamepadsUp&) = delete;

private:
    bool up_;
};

void showIcon(SDL_Window* window) {
    RgbaImage icon = makeAppIcon(64);
    // The image keeps its bottom row first; SDL wants the top row first.
    std::vector<std::uint8_t> rows(icon.pixels.size());
    // Bytes in one row, at four per pixel. For a 64 by 64 icon that is 256, and the loop fills row
    // 0 from row 63, which starts at byte 16128 of the image.
    const std::size_t pitch = static_cast<std::size_t>(icon.width) * 4;
    for (int y = 0; y < icon.height; ++y) {
        std::copy_n(icon.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(icon.height - 1 - y) * pitch), pitch,
                    rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * pitch));
    }
    // The surface borrows the pixels in rows instead of copying them, so rows has to stay alive
    // and unresized until the surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), icon.width, icon.height, 32, static_cast<int>(pitch),
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

bool runRendered(const AppOptions& options, WorldBuilder& built, std::optional<int> frames, bool playerInput, RenderedRun& outcome,
                 std::ostream& err) {
    const bool offscreen = options.mode == RunMode::Offscreen;
    GlContextOptions window;
    window.size = {options.width, options.height};
    if (offscreen) {
        std::string cut;
        window.size = offscreenFrameSize(window.size, cut);
        if (!cut.empty()) err << "ironshift: " << cut << '\n';
    }
    window.offscreen = offscreen;
    window.fullscreen = options.fullscreen;
    Checked<std::unique_ptr<GlContext>> opened = GlContext::create(window);
    // Nothing has been installed into the world at this point, so a failure returns with nothing
    // to undo and leaves outcome as the caller passed it.
    if (!opened) {
        err << "ironshift: " << opened.error() << (offscreen ? "\n" : "; without a display, try --offscreen or --headless\n");
        return false;
    }
    const std::unique_ptr<GlContext> context = std::move(opened).value();
    // Before anything says the window is open: from then on someone may destroy it.
    if (!offscreen) X11WindowWatch::watch(context->window());
    const glm::ivec2 drawable = context->drawableSize();
    built.world().log().info("Window open: " + std::to_string(drawable.x) + "x" + std::to_string(drawable.y) + " through SDL's " +
                             SDL_GetCurrentVideoDriver() + " video driver");
    // Optional so that an offscreen run can leave it empty, yet declared out here so that it
    // outlives the rendering scope below, whose destructor removes SdlInput while the gamepad part
    // is still up.
    std::optional<GamepadsUp> gamepads;
    if (!offscreen) {
        gamepads.emplace();
        showIcon(context->window());
    }
    RenderingScope rendering(built.world(), options.assetDir, playerInput);
    // The full-screen setting follows the window; --fullscreen wins for the run it starts.
    SettingsApplier* applier = built.world().findSystem<SettingsApplier>();
    // A window is the player's machine: automatic quality measures it. Offscreen pictures stay
    // the same on any machine.
    if (applier != nullptr) applier->setMeasuresMachine(!offscreen);
    if (applier != nullptr && !offscreen) {
        // With --fullscreen, keep starts true and the first call is swallowed whatever it asks
        // for; exchange clears the flag, so a second call with false does leave full screen. The
        // lambda is mutable because of that flag. It holds a bare window pointer while the applier
        // belongs to the world, which outlives this function, hence the empty handler set at the
        // end.
        applier->setFullscreenHandler([window = context->window(), keep = options.fullscreen](bool on) mutable {
            if (std::exchange(keep, false)) return;
            SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        });
    }

    FrameLoopOptions loop;
    // A window runs until it is closed; offscreen there is no one to close it.
    loop.frames = offscreen ? std::optional<int>(frames.value_or(kDefaultFrames)) : frames;
    loop.paced = !offscreen;
    if (options.screenshotDir) loop.screenshots.emplace(*options.screenshotDir, options.screenshotEvery);
    if (options.video) {
        // Without the encoder the run is still worth having: it plays on, its screenshots kept.
        if (findOnPath("ffmpeg").empty()) {
            err << "ironshift: no video: ffmpeg is not installed (Debian's package ffmpeg); the run goes on without "
                << options.video->string() << '\n';
        } else {
            loop.video.emplace(*options.video);
        }
    }
    // The options move into the loop, so from here on the screenshots and the video are reached
    // through frameLoop.options(), not through the emptied local.
    FrameLoop frameLoop(built, *context, std::move(loop));
    const FrameLoopResult result = frameLoop.run();
    if (!result.screenshotError.empty()) err << "ironshift: " << result.screenshotError << '\n';
    outcome.screenshotFailed = !result.screenshotError.empty();
    if (!result.videoError.empty()) err << "ironshift: " << result.videoError << '\n';
    outcome.videoFailed = !result.videoError.empty();
    if (frameLoop.options().video && !outcome.videoFailed) {
        outcome.video = frameLoop.options().video->file();
        outcome.videoFrames = frameLoop.options().video->frames();
    }
    outcome.frames = result.frames;
    outcome.closed = result.closed;
    outcome.windowGone = result.windowGone;
    outcome.displayLost = result.displayLost;
    // This has to come before the return, which destroys the context.
    if (result.displayLost) context->abandonDisplay();
    // Copied out because the loop and its options end with this function, while the summary still
    // needs the folder and the list of files.
    outcome.screenshots = frameLoop.options().screenshots;
    if (applier != nullptr) applier->setFullscreenHandler({});  // the window goes with the context
    return true;
}

bool playFrames(const AppOptions& options, WorldBuilder& built, std::optional<int> frames, bool playerInput, RenderedRun& outcome,
                std::ostream& err) {
    if (options.mode != RunMode::Headless) return runRendered(options, built, frames, playerInput, outcome, err);
    // Only the frame count is filled in here: the other fields keep their defaults, so after a
    // headless run picturesFailed() is false and reportPictures prints nothing.
    outcome.frames = built.runFrames(frames.value_or(kDefaultFrames));
    return true;
}

void reportPictures(const RenderedRun& run, std::ostream& out) {
    if (run.screenshots) {
        const auto& shots = run.screenshots->written();
        out << "Screenshots: " << run.screenshots->folder().string();
        // Screenshots can be set with no file written, for instance when the first write failed;
        // back() is therefore read only on the branch where the list has entries.
        if (shots.empty()) out << " (none written)\n";
        else out << " (" << shots.size() << (shots.size() == 1 ? " PNG" : " PNGs") << ", the last " << shots.back().filename().string() << ")\n";
    }
    if (run.video) {
        out << "Video: " << run.video->string() << " (" << run.videoFrames << " frames at " << VideoWriter::kVideoRate << " a second)\n";
    }
}

}  // namespace iron
