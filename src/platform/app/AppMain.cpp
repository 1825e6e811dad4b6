#include "platform/app/AppMain.h"

#include <SDL.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/app/AppIcon.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DataFolder.h"
#include "platform/app/DataFolderLock.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/FrameSizeLimit.h"
#include "platform/app/RenderSystems.h"
#include "platform/app/ScenarioRun.h"
#include "platform/app/SettingsApplier.h"
#include "platform/app/ShutdownSignals.h"
#include "platform/app/X11WindowWatch.h"
#include "platform/input/SdlInput.h"
#include "platform/render/GlContext.h"
#include "platform/storage/SettingsStore.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/BrowserRun.h"
#endif

namespace iron {

namespace {

struct RunOutcome {
    int frames = 0;
    bool closed = false;
    bool windowGone = false;
    std::optional<Screenshots> screenshots;
    bool screenshotFailed = false;
    std::optional<std::filesystem::path> video;  // written, with its frame count
    int videoFrames = 0;
    bool videoFailed = false;
};

// Gamepads are found through SDL's game-controller part, which a window's run keeps up.
class GamepadsUp {
public:
    GamepadsUp() : up_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}
    ~GamepadsUp() {
        if (up_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    GamepadsUp(const GamepadsUp&) = delete;
    GamepadsUp& operator=(const GamepadsUp&) = delete;

private:
    bool up_;
};

void showIcon(SDL_Window* window) {
    RgbaImage icon = makeAppIcon(64);
    // The image keeps its bottom row first; SDL wants the top row first.
    std::vector<std::uint8_t> rows(icon.pixels.size());
    const std::size_t pitch = static_cast<std::size_t>(icon.width) * 4;
    for (int y = 0; y < icon.height; ++y) {
        std::copy_n(icon.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(icon.height - 1 - y) * pitch), pitch,
                    rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * pitch));
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), icon.width, icon.height, 32, static_cast<int>(pitch),
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// Plays in a window or offscreen; false (the reason on `err`) when no OpenGL context opens.
bool runRendered(const AppOptions& options, WorldBuilder& built, RunOutcome& outcome, std::ostream& err) {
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
    std::string error;
    std::unique_ptr<GlContext> context = GlContext::create(window, &error);
    if (!context) {
        err << "ironshift: " << error << (offscreen ? "\n" : "; without a display, try --offscreen or --headless\n");
        return false;
    }
    // Before anything says the window is open: from then on someone may destroy it.
    if (!offscreen) X11WindowWatch::watch(context->window());
    const glm::ivec2 drawable = context->drawableSize();
    built.world().log().info("Window open: " + std::to_string(drawable.x) + "x" + std::to_string(drawable.y) + " through SDL's " +
                             SDL_GetCurrentVideoDriver() + " video driver");
    std::optional<GamepadsUp> gamepads;
    if (!offscreen) {
        gamepads.emplace();
        showIcon(context->window());
    }
    RenderingScope rendering(built.world(), options.assetDir, /*playerInput=*/true);
    // The full-screen setting follows the window; --fullscreen wins for the run it starts.
    SettingsApplier* applier = built.world().findSystem<SettingsApplier>();
    if (applier != nullptr && !offscreen) {
        applier->setFullscreenHandler([window = context->window(), keep = options.fullscreen](bool on) mutable {
            if (std::exchange(keep, false)) return;
            SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        });
    }

    FrameLoopOptions loop;
    // A window runs until it is closed; offscreen there is no one to close it.
    loop.frames = offscreen ? std::optional<int>(options.frames.value_or(kDefaultFrames)) : options.frames;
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
    outcome.screenshots = frameLoop.options().screenshots;
    if (applier != nullptr) applier->setFullscreenHandler({});  // the window goes with the context
    return true;
}

int runPlain(const AppOptions& options, const AppSetup& setup, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<DataFolder> folder = DataFolder::use(options.dataDir.value_or(defaultDataDir()), error);
    if (!folder) {
        err << "ironshift: " << error << '\n';
        return 2;
    }
    // Held until the world below has closed its files.
    std::optional<DataFolderLock> lock = DataFolderLock::take(folder->path(), error);
    if (!lock) {
        err << "ironshift: " << error << '\n';
        return 1;
    }
    WorldConfig config = worldConfigFor(options, folder->path(), setup.registerGame);
    config.openLinksOnDesktop = options.mode == RunMode::Windowed;
    WorldBuilder built(config);

    const std::string scene = options.scene.value_or("0");
    if (!built.loadScene(scene)) {
        err << "ironshift: the scene " << scene << " did not load (the reason is "
            << (built.logFile().empty() ? std::string("on the error lines above") : "in " + built.logFile().string())
            << ")\n";
        return 1;
    }
    if (options.demo && setup.startDemo) setup.startDemo(built.world());
    RunOutcome outcome;
    if (options.mode == RunMode::Headless) {
        outcome.frames = built.runFrames(options.frames.value_or(kDefaultFrames));
    } else if (!runRendered(options, built, outcome, err)) {
        return 2;
    }
    built.shutdown();
    const int signal = ShutdownSignals::received();
    out << "Ran " << outcome.frames << " frames of \"" << built.world().activeSceneName() << "\"."
        << (signal != 0                     ? std::string(" Stopped by ") + ShutdownSignals::name(signal) + "."
            : built.world().quitRequested() ? std::string(" The game quit.")
            : outcome.windowGone            ? std::string(" The window was destroyed; the game closed.")
            : outcome.closed                ? std::string(" The window was closed.")
                                            : std::string())
        << '\n';
    out << "Data folder: " << folder->path().string() << '\n';
    // Only a log that was written is worth pointing at.
    out << "Log: "
        << (built.logFile().empty() ? std::string("none (the data folder cannot be written)") : built.logFile().string())
        << '\n';
    out << "Assets: " << options.assetDir.string() << '\n';
    if (outcome.screenshots) {
        const auto& shots = outcome.screenshots->written();
        out << "Screenshots: " << outcome.screenshots->folder().string();
        if (shots.empty()) out << " (none written)\n";
        else out << " (" << shots.size() << (shots.size() == 1 ? " PNG" : " PNGs") << ", the last " << shots.back().filename().string() << ")\n";
    }
    if (outcome.video) {
        out << "Video: " << outcome.video->string() << " (" << outcome.videoFrames << " frames at " << VideoWriter::kVideoRate
            << " a second)\n";
    }
    // Stopped by a signal: the shell's convention, 128 + the signal's number. Screenshots or a
    // video asked for and not written fail the run, so a script that relies on them notices.
    if (signal != 0) return 128 + signal;
    return outcome.screenshotFailed || outcome.videoFailed ? 1 : 0;
}

}  // namespace

int runApp(int argc, const char* const* argv, const AppSetup& setup, std::ostream& out, std::ostream& err) {
    CommandLine line = parseCommandLine(argc, argv, setup.defaultAssetDir, out, err);
    if (!line.options) return line.exitStatus;
#if defined(__EMSCRIPTEN__)
    // A page has no signals and no scenarios to run: the browser's own frame loop plays.
    try {
        return runInBrowser(*line.options, setup, out, err);
    } catch (const std::exception& e) {
        err << "ironshift: " << e.what() << '\n';
        return 2;
    }
#endif
    // SIGINT and SIGTERM end the run between frames, with the settings closed cleanly.
    ShutdownSignals signals;
    try {
        if (line.options->script) return runScenario(*line.options, setup.registerGame, out, err);
        return runPlain(*line.options, setup, out, err);
    } catch (const std::exception& e) {
        err << "ironshift: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace iron
