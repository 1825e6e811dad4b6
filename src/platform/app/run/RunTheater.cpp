#include "platform/app/run/RunTheater.h"

#include <algorithm>

#include "platform/app/run/RenderSystems.h"
#include "platform/core/World.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {

// The badge over the replay: a red plate at the top of the screen, under the timer.
constexpr glm::vec4 kBadgeColor{0.86f, 0.18f, 0.16f, 0.92f};

// What a frame fed that a replay must feed again: the same test as the recording's.
bool fedAnything(const InputFrame& in, const InputFrame& standing) {
    return in.keysDown != 0 || in.keysUp != 0 || in.buttonsDown != 0 || in.buttonsUp != 0 || !in.touches.empty() ||
           in.leftStick != standing.leftStick || in.rightStick != standing.rightStick || in.gamepads != standing.gamepads ||
           in.screenSize != standing.screenSize || in.focusLost;
}

// A key, a button, a click or a touch going down: the player wants the live game back. Sticks
// drift and fingers already down move; neither counts.
bool wantsBack(const InputFrame& in) {
    if (in.keysDown != 0 || in.buttonsDown != 0) return true;
    for (const Touch& t : in.touches) {
        if (t.phase == Touch::Phase::Began) return true;
    }
    return false;
}

// The input without what presses anything: no key, button or finger going down. Releases, fingers
// moving or lifted and a lost focus still reach the live world, so nothing stays held in it.
InputFrame withoutPresses(const InputFrame& in) {
    InputFrame out = in;
    out.keysDown = 0;
    out.buttonsDown = 0;
    // What the live world is handed waits there while the replay plays: one entry a finger, its
    // latest, so a finger dragged all along keeps it small.
    out.touches.clear();
    for (const Touch& t : in.touches) {
        if (t.phase == Touch::Phase::Began) continue;
        auto same = std::find_if(out.touches.begin(), out.touches.end(), [&](const Touch& o) { return o.id == t.id; });
        if (same != out.touches.end()) *same = t;
        else out.touches.push_back(t);
    }
    return out;
}

}  // namespace

RunTheater::RunTheater(WorldConfig replay, std::function<void(World&)> startDemo)
    : config_(std::move(replay)), startDemo_(std::move(startDemo)) {
    // The second world keeps nothing on disk, says nothing on the console and plays no sound.
    config_.dataDir.clear();
    config_.logToStderr = false;
    config_.verboseLog = false;
    config_.audio = AudioOutput::Silent;
    config_.openLinksOnDesktop = false;
}

RunTheater::~RunTheater() = default;

void RunTheater::install(WorldBuilder& live) {
    next_ = live.frameTap();
    live.setFrameTap(this);
    live.world().services().provide<ReplayTheater>(shared_from_this());
}

void RunTheater::uninstall(WorldBuilder& live) {
    if (replay_) endReplay(live, false);
    asked_ = false;
    if (live.frameTap() == this) live.setFrameTap(next_);
    live.world().services().remove<ReplayTheater>();
    next_ = nullptr;
}

std::vector<RunTheater::SavedStatic> RunTheater::saveStatics(const TypeRegistry& types) {
    std::vector<SavedStatic> saved;
    for (const StaticInfo& s : types.statics()) saved.push_back({s.owner, s.name, s.get()});
    return saved;
}

void RunTheater::restoreStatics(const TypeRegistry& types, const std::vector<SavedStatic>& saved) {
    for (const SavedStatic& s : saved) {
        if (const StaticInfo* info = types.findStatic(s.owner, s.name)) (void)info->set(s.value);
    }
}

void RunTheater::beginBeforeLoad(WorldBuilder& live, bool demo) {
    World& world = live.world();
    trail_ = RunRecording{};
    trail_.header.seed = config_.seed;
    trail_.header.ads = config_.ads;
    trail_.header.demo = demo;
    if (live.settings()) trail_.header.settings = live.settings()->all();
    startStatics_ = saveStatics(live.types());
    startRandom_ = world.random();
    startTime_ = world.time();
    demo_ = demo;
    named_ = false;
    standing_ = InputFrame{};
    trailBytes_ = 0;
    trailCapped_ = false;
    frame_ = 0;
    startFrame_ = endFrame_ = 0;
    endDigestOf_ = nullptr;
    endDigest_.reset();
}

void RunTheater::sceneLoaded(const std::string& scene) {
    trail_.header.scene = scene;
    named_ = true;
}

void RunTheater::keep(const InputFrame& input) {
    if (trailCapped_ || !fedAnything(input, standing_)) return;
    trailBytes_ += sizeof(RecordedInput) + input.touches.size() * sizeof(Touch);
    if (trailBytes_ > kTrailByteCap) {
        trailCapped_ = true;
        return;
    }
    trail_.inputs.push_back({frame_, input});
    standing_ = input;
}

void RunTheater::beforeFrame(World& world, int frame) {
    ++frame_;
    keep(world.input().pending());
    if (next_ != nullptr) next_->beforeFrame(world, frame);
}

void RunTheater::afterFrame(World& world, int frame) {
    if (endDigestOf_ && !endDigest_) endDigest_ = endDigestOf_(world);
    if (next_ != nullptr) next_->afterFrame(world, frame);
}

void RunTheater::playBegan() {
    startFrame_ = frame_;
    endFrame_ = 0;
    endDigestOf_ = nullptr;
    endDigest_.reset();
}

void RunTheater::levelEnded(DigestFunction digest) {
    if (startFrame_ == 0 || endFrame_ != 0) return;
    endFrame_ = frame_;
    endDigestOf_ = std::move(digest);
    endDigest_.reset();
}

bool RunTheater::canWatch() const {
    return named_ && !trailCapped_ && startFrame_ > 0 && endFrame_ >= startFrame_ && endDigest_.has_value();
}

bool RunTheater::watch() {
    if (watching() || !canWatch()) return false;
    asked_ = true;
    return true;
}

World* RunTheater::replayWorld() { return replay_ ? &replay_->world() : nullptr; }

World& RunTheater::shown(World& live) {
    // While it catches up there is nothing of the level to show yet: the dialog stays.
    if (replay_ && replay_->framesRun() >= startFrame_) return replay_->world();
    return live;
}

void RunTheater::startReplay(WorldBuilder& live) {
    asked_ = false;
    liveStatics_ = saveStatics(live.types());
    WorldConfig config = config_;
    config.startSettings = trail_.header.settings;
    replay_ = std::make_unique<WorldBuilder>(config);
    World& world = replay_->world();
    // The run's record starts from the statics, the draws and the clock as they stood then.
    restoreStatics(replay_->types(), startStatics_);
    world.random() = startRandom_;
    world.time() = startTime_;
    if (!replay_->loadScene(trail_.header.scene)) {
        live.world().log().error("Watch again: the scene " + trail_.header.scene + " did not load");
        endReplay(live, false);
        return;
    }
    if (demo_ && startDemo_) startDemo_(world);
    trail_.frames = endFrame_;
    replayer_ = std::make_unique<RunReplayer>(trail_, DigestFunction{}, false);
    replay_->setFrameTap(replayer_.get());
    replayDigestOf_ = endDigestOf_;
    shownFrames_ = 0;
    finished_ = endMatched_ = false;
    difference_.clear();
    // It draws with the live world's renderers: one set of GL resources and one widget context.
    // The replay's settings may set the renderer's quality; the live world's comes back after.
    if (auto scene = live.world().services().shared<SceneRenderSystem>()) {
        liveQuality_ = {scene->renderer().shadowMapSize(), scene->renderer().renderScale()};
        world.services().provide(scene);
    }
    if (auto ui = live.world().services().shared<UiRenderSystem>()) world.services().provide(ui);
    live.world().log().info("Watch again: replaying frames " + std::to_string(startFrame_) + " to " + std::to_string(endFrame_));
}

void RunTheater::showBadge() {
    World& world = replay_->world();
    ObjectRef badge = world.createObject("Replay Badge");
    RectTransform& rect = *badge->addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.anchoredPosition = {0.0f, 84.0f};
    rect.sizeDelta = {168.0f, 48.0f};
    Image& back = *badge->addComponent<Image>();
    back.color = kBadgeColor;
    back.raycastTarget = false;
    Text& label = *badge->addComponent<Text>();
    label.text = "Replay";
    label.fontSize = 30;
    label.alignment = TextAlignment::MiddleCenter;
}

void RunTheater::endReplay(WorldBuilder& live, bool reachedEnd) {
    WatchReport report;
    report.framesShown = shownFrames_;
    report.reachedEnd = reachedEnd;
    report.endMatched = reachedEnd && endMatched_;
    if (reachedEnd) report.difference = difference_;
    if (replay_) {
        replay_->setFrameTap(nullptr);
        replay_->world().services().remove<UiRenderSystem>();
        replay_->world().services().remove<SceneRenderSystem>();
        replay_->world().unloadScene();
    }
    replayer_.reset();
    replay_.reset();
    if (liveQuality_) {
        if (auto* scene = live.world().services().find<SceneRenderSystem>()) {
            scene->renderer().setShadowMapSize(liveQuality_->first);
            scene->renderer().setRenderScale(liveQuality_->second);
        }
        liveQuality_.reset();
    }
    // The second world's builder put the statics back to their start; the live ones return.
    restoreStatics(live.types(), liveStatics_);
    liveStatics_.clear();
    Log& log = live.world().log();
    if (!reachedEnd) log.info("Watch again: ended after " + std::to_string(report.framesShown) + " frames");
    else if (report.endMatched) log.info("Watch again: the replay ended where the level ended");
    else log.error("Watch again: the replay's end differs from the level's: " + report.difference);
    last_ = std::move(report);
}

void RunTheater::stepFrame(WorldBuilder& live, float dt) {
    if (asked_) startReplay(live);
    if (!replay_) {
        live.stepFrame(dt);
        return;
    }
    // The live world waits under its dialog; what it was given meanwhile is the player's wish to
    // have it back, and reaches nothing in it.
    InputState& input = live.world().input();
    const InputFrame given = input.pending();
    const bool back = wantsBack(given) || live.world().hasInputActions();
    input.replacePending(withoutPresses(given));
    live.world().dropInputActions();
    if (back) {
        endReplay(live, false);
        return;
    }
    // The frame where the level ended stays on screen until the next one, then the dialog is back.
    if (finished_) {
        endReplay(live, true);
        return;
    }
    if (replay_->framesRun() + 1 < startFrame_) {
        for (int i = 0; i < kCatchUpFramesPerFrame && replay_->framesRun() + 1 < startFrame_; ++i) replay_->stepFrame(dt);
        return;
    }
    if (shownFrames_ == 0) showBadge();
    replay_->stepFrame(dt);
    ++shownFrames_;
    if (replay_->framesRun() < endFrame_) return;
    finished_ = true;
    if (replayDigestOf_ && endDigest_) {
        const std::optional<std::string> why = firstDifference(*endDigest_, replayDigestOf_(replay_->world()));
        endMatched_ = !why.has_value();
        difference_ = why.value_or("");
    }
}

}  // namespace iron
