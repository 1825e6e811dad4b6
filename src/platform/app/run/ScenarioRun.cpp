#include "platform/app/run/ScenarioRun.h"

#include <memory>
#include <optional>
#include <ostream>

#include "platform/app/host/FrameSizeLimit.h"
#include "platform/app/host/ShutdownSignals.h"
#include "platform/app/run/RenderSystems.h"
#include "platform/app/run/RunSession.h"
#include "platform/app/run/RunTheater.h"
#include "platform/render/gl/GlContext.h"
#include "platform/script/ScenarioRunner.h"

namespace iron {

namespace {

// Draws the world as it is now and writes it to `file`.
Checked<void> takeScreenshot(World& world, GlContext& context, const std::filesystem::path& file) {
    context.makeCurrent();
    drawFrame(world, context);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return fail("cannot make the folder " + file.parent_path().string() + ": " + ec.message());
    if (Checked<void> written = writePng(context.readPixels(), file.string()); !written) return written;
    context.swap();
    return {};
}

}  // namespace

int runScript(RunSession& session, const AppOptions& options, const AppSetup& setup, const std::string& text, std::ostream& out,
              std::ostream& err) {
    WorldBuilder& built = session.built();
    // "Watch again" in a scenario replays what followed its last scene line.
    const auto theater = std::make_shared<RunTheater>(worldConfigFor(options, session.dataDir(), setup.registerGame));
    theater->install(built);
    ScenarioOptions scenario;
    scenario.fileName = options.script->string();
    // A scenario that renders draws offscreen: its pictures are the same on any machine, and no
    // window opens in the middle of a test run.
    std::unique_ptr<GlContext> context;
    std::optional<RenderingScope> rendering;
    if (options.mode != RunMode::Headless) {
        GlContextOptions offscreen;
        std::string cut;
        offscreen.size = offscreenFrameSize({options.width, options.height}, cut);
        if (!cut.empty()) err << "ironshift: " << cut << '\n';
        offscreen.offscreen = true;
        Checked<std::unique_ptr<GlContext>> opened = GlContext::create(offscreen);
        if (!opened) {
            err << "ironshift: " << opened.error() << "; the scenario runs headless\n";
            scenario.screenshot = [why = opened.error()](const std::filesystem::path&) -> Checked<void> {
                return fail("no renderer: " + why);
            };
        } else {
            context = std::move(opened).value();
            rendering.emplace(built.world(), options.assetDir, /*playerInput=*/false);
            // No window tells the input its size: what lays out by the screen (the settings' rows,
            // the ads' places) must see the frame it is drawn into.
            built.world().input().setScreenSize(glm::vec2(context->drawableSize()));
            scenario.screenshot = [&](const std::filesystem::path& file) {
                return takeScreenshot(theater->shown(built.world()), *context, file);
            };
        }
    }
    scenario.stopRequested = [] { return ShutdownSignals::received() != 0; };
    scenario.stepFrame = [&](float dt) { theater->stepFrame(built, dt); };
    scenario.beforeSceneLoad = [&] { theater->beginBeforeLoad(built); };
    scenario.sceneLoaded = [&](const std::string& scene) { theater->sceneLoaded(scene); };
    ScenarioRunner runner(built.world(), scenario);
    runner.setFailureListener([&out](const std::string& failure) { out << failure << '\n'; });
    const ScenarioReport& report = runner.run(text);
    theater->uninstall(built);
    session.end();
    if (const int signal = ShutdownSignals::received(); signal != 0) {
        out << "Stopped by " << ShutdownSignals::name(signal) << " at line " << runner.currentLine() << "; " << report.summary()
            << '\n';
        out.flush();
        return 128 + signal;
    }
    out << report.summary() << '\n';
    out.flush();
    return report.exitStatus();
}

}  // namespace iron
