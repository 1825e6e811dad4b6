#include "platform/web/BrowserRun.h"

#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <optional>
#include <ostream>

#include "platform/app/run/RenderSystems.h"
#include "platform/app/run/RunData.h"
#include "platform/app/run/RunSession.h"
#include "platform/app/run/RunTheater.h"
#include "platform/app/run/SettingsApplier.h"
#include "platform/render/gl/GlContext.h"
#include "platform/storage/SettingsStore.h"
#include "platform/web/BrowserFrameLoop.h"
#include "platform/web/BrowserProbe.h"

// Tells the page the game is up (it hides the loading bar) or has ended (it says so).
EM_JS(void, ironshift_page_state, (const char* state), {
    if (typeof Module.ironshiftState === 'function') Module.ironshiftState(UTF8ToString(state));
});

// Whether the page runs on a touch screen (a phone or tablet): a coarse pointer or touch points.
// The page may say so itself by setting Module.ironshiftTouchDevice to true or false.
EM_JS(int, ironshift_touch_device, (), {
    if (typeof Module.ironshiftTouchDevice === 'boolean') return Module.ironshiftTouchDevice ? 1 : 0;
    const coarse = typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches;
    return coarse || (navigator.maxTouchPoints || 0) > 0 ? 1 : 0;
});

namespace iron {

namespace {

// Everything a browser run keeps between frames, in the order it is built and torn down.
struct BrowserSession {
    RunSession game;
    std::shared_ptr<RunTheater> theater;
    std::unique_ptr<GlContext> context;
    bool gamepads = false;
    std::optional<RenderingScope> rendering;
    std::optional<BrowserFrameLoop> loop;

    BrowserSession(RunData data, const AppOptions& options, const AppSetup& setup)
        : game(std::move(data), options, PlayerInput{}, setup) {}
    ~BrowserSession() {
        loop.reset();
        if (theater) theater->uninstall(game.built());
        rendering.reset();
        if (gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    BrowserSession(const BrowserSession&) = delete;
    BrowserSession& operator=(const BrowserSession&) = delete;
};

// The browser calls back into the program once per frame long after main() returned, so the run
// must outlive main: this is its one owner.
std::unique_ptr<BrowserSession>& session() {
    static std::unique_ptr<BrowserSession> running;
    return running;
}

void browserFrame() {
    std::unique_ptr<BrowserSession>& run = session();
    if (!run || !run->loop) return;
    if (!run->loop->step()) {
        emscripten_cancel_main_loop();
        setProbedRun(nullptr, nullptr, nullptr);
        ironshift_page_state("ended");
        run.reset();
    }
}

}  // namespace

int runInBrowser(const AppOptions& options, const AppSetup& setup, std::ostream& out, std::ostream& err) {
    // The page's input is the player's; its data folder, its world and its scene come the way
    // every run's do (RunPipeline.h).
    int status = 0;
    Checked<RunData> data = RunData::open(options, PlayerInput{}, status);
    if (!data) {
        err << "ironshift: " << data.error() << '\n';
        return status;
    }
    const std::filesystem::path dataDir = data->path();
    std::unique_ptr<BrowserSession>& run = session();
    run = std::make_unique<BrowserSession>(std::move(data).value(), options, setup);

    // "Watch again" keeps the run's input from its first scene on.
    run->theater = std::make_shared<RunTheater>(worldConfigFor(options, dataDir, setup.registerGame), setup.startDemo);
    run->theater->beginBeforeLoad(run->game.built(), options.demo);
    const std::string scene = options.scene.value_or("0");
    if (!run->game.built().loadScene(scene)) {
        err << "ironshift: the scene " << scene << " did not load (the reason is on the error lines above)\n";
        run.reset();
        return 1;
    }
    if (options.demo && setup.startDemo) setup.startDemo(run->game.world());
    run->theater->sceneLoaded(run->game.world().activeSceneName());
    run->theater->install(run->game.built());

    GlContextOptions window;
    window.size = {options.width, options.height};
    Checked<std::unique_ptr<GlContext>> context = GlContext::create(window);
    if (!context) {
        err << "ironshift: " << context.error() << '\n';
        ironshift_page_state("no-webgl2");
        run.reset();
        return 2;
    }
    run->context = std::move(context).value();
    run->gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    run->rendering.emplace(run->game.world(), options.assetDir, /*playerInput=*/true);
    // The browser is the player's machine: automatic quality measures it.
    if (auto* applier = run->game.world().findSystem<SettingsApplier>()) applier->setMeasuresMachine(true);
    const std::shared_ptr<SettingsStore>& settings = run->game.built().settings();
    run->loop.emplace(run->game.built(), *run->context, BrowserDataSync(dataDir, settings ? settings->writes() : 0));
    setProbedRun(&run->game.world(), run->context.get(), &*run->loop);
    run->game.world().input().setTouchDevice(ironshift_touch_device() != 0);
    const glm::ivec2 drawable = run->context->drawableSize();
    run->game.world().log().info("Playing in the browser: " + std::to_string(drawable.x) + "x" + std::to_string(drawable.y) +
                                  " drawn, data in " + dataDir.string());
    out << "Data folder: " << dataDir.string() << " (kept in the browser's IndexedDB)\n";
    ironshift_page_state("running");
    // 0 frames a second: on requestAnimationFrame; no simulated infinite loop, main returns.
    emscripten_set_main_loop(browserFrame, 0, 0);
    return 0;
}

}  // namespace iron
