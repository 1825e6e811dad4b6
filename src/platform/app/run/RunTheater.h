#pragma once
// Keeps the run's input in memory as it plays and, on "Watch again", plays the level just played
// once more in a second world: built from the same scene, settings and seed as the run, fed the
// recorded input fast (nothing drawn) up to the frame where the level's play began, then one
// recorded frame per game frame while it is drawn in place of the live world. At the frame where
// the level ended, or at the first key, button, click or touch, the second world goes and the live
// one, which did not run meanwhile, is drawn again exactly as it was.
//
// It is the frame tap of the run (passing every frame on to the file recorder, when there is
// one) and the live world's ReplayTheater service. The loops step through stepFrame() and draw
// shown().

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/run/WorldBuilder.h"
#include "platform/core/FieldValue.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/replay/FrameTap.h"
#include "platform/replay/ReplayTheater.h"
#include "platform/replay/RunRecording.h"
#include "platform/replay/RunReplayer.h"

namespace iron {

// Frames a replay catches up on per game frame before its level's start: a long run reaches it
// within a few frames, and the picture keeps coming meanwhile.
constexpr int kCatchUpFramesPerFrame = 1800;
// The run's input kept in memory stops here (hours of play); a level after it cannot be watched.
constexpr std::size_t kTrailByteCap = 16u << 20;

class RunTheater : public ReplayTheater, public FrameTap, public std::enable_shared_from_this<RunTheater> {
public:
    // `replay` builds the second world (its data folder, log echo and sound are ignored: it keeps
    // everything in memory and plays silently); `startDemo` hands it to the demo pilot when the
    // run had it.
    explicit RunTheater(WorldConfig replay, std::function<void(World&)> startDemo = {});
    ~RunTheater() override;
    RunTheater(const RunTheater&) = delete;
    RunTheater& operator=(const RunTheater&) = delete;

    // Puts it on `live`: its frame tap (passing frames on to the tap it had) and its ReplayTheater.
    void install(WorldBuilder& live);
    // Takes it off again (a replay playing is dropped first).
    void uninstall(WorldBuilder& live);

    // The record starts over from the live world as it stands now, just before `scene` loads into
    // it (a run's first scene, a scenario's scene line); `demo` when the demo pilot plays it.
    void beginBeforeLoad(WorldBuilder& live, bool demo = false);
    // ... and the scene that then loaded (the record holds nothing until it is named).
    void sceneLoaded(const std::string& scene);

    // One game frame: the live world's, or while a replay plays one of the replay's (the live
    // world waits; any input it was given ends the replay and goes nowhere).
    void stepFrame(WorldBuilder& live, float dt);
    // The world to draw: the replay's while it shows its level, else `live`.
    World& shown(World& live);
    // The replay's world while one plays (tests).
    World* replayWorld();

    // FrameTap: what the live world is fed, and the level's end state.
    void beforeFrame(World& world, int frame) override;
    void afterFrame(World& world, int frame) override;
    bool wantsStop() const override { return next_ != nullptr && next_->wantsStop(); }

    // ReplayTheater
    void playBegan() override;
    void levelEnded(DigestFunction digest) override;
    bool canWatch() const override;
    bool watch() override;
    bool watching() const override { return asked_ || replay_ != nullptr; }
    const std::optional<WatchReport>& lastWatch() const override { return last_; }

private:
    struct SavedStatic {
        std::string owner, name;
        FieldValue value;
    };
    static std::vector<SavedStatic> saveStatics(const TypeRegistry& types);
    static void restoreStatics(const TypeRegistry& types, const std::vector<SavedStatic>& saved);
    void startReplay(WorldBuilder& live);
    void endReplay(WorldBuilder& live, bool reachedEnd);
    void keep(const InputFrame& input);
    void showBadge();

    WorldConfig config_;
    std::function<void(World&)> startDemo_;
    FrameTap* next_ = nullptr;

    // Where the record starts.
    std::vector<SavedStatic> startStatics_;
    Random startRandom_;
    Time startTime_;
    bool demo_ = false;
    bool named_ = false;
    // The record: the live world's input since it started, counted from frame 1.
    RunRecording trail_;
    InputFrame standing_;
    std::size_t trailBytes_ = 0;
    bool trailCapped_ = false;
    int frame_ = 0;
    // The level: its first frame of play, its last, and its state then.
    int startFrame_ = 0;
    int endFrame_ = 0;
    DigestFunction endDigestOf_;
    std::optional<StateDigest> endDigest_;

    // The replay.
    bool asked_ = false;
    std::vector<SavedStatic> liveStatics_;
    std::optional<std::pair<int, float>> liveQuality_;  // the renderer's shadow map size and scale
    std::unique_ptr<WorldBuilder> replay_;
    std::unique_ptr<RunReplayer> replayer_;
    DigestFunction replayDigestOf_;
    int shownFrames_ = 0;
    bool finished_ = false;  // it reached the level's end frame, shown until the next frame
    bool endMatched_ = false;
    std::string difference_;
    std::optional<WatchReport> last_;
};

}  // namespace iron
