#pragma once
// "Watch again": the level just played, shown once more from its start to its end, from the run's
// own record of its input. The game marks where a level's play began and where it ended; the app
// (RunTheater) keeps the record and plays it in a world of its own while the live one waits.
// A world without one (a replay of a file, a test world) has no ReplayTheater service.

#include <optional>
#include <string>

#include "platform/replay/StateDigest.h"

namespace iron {

// How the last replay ended.
struct WatchReport {
    int framesShown = 0;      // frames drawn at real speed, from the level's start on
    bool reachedEnd = false;  // it played to the frame where the level ended (not cut short by input)
    bool endMatched = false;  // ... and the replay's state there was the live level's at its end
    std::string difference;   // what differed, when it did not match
};

class ReplayTheater {
public:
    virtual ~ReplayTheater() = default;
    // The level's play began in the frame running now (its Start); an earlier level's end is forgotten.
    virtual void playBegan() = 0;
    // The level ended in the frame running now; `digest` tells its state after that frame, which
    // the replay must reach again.
    virtual void levelEnded(DigestFunction digest) = 0;
    // A whole level is on record: its start and its end.
    virtual bool canWatch() const = 0;
    // Starts the replay after the frame running now; false (nothing happens) when it cannot.
    virtual bool watch() = 0;
    // A replay is asked for or playing.
    virtual bool watching() const = 0;
    // The last replay that ended; nullopt before one did.
    virtual const std::optional<WatchReport>& lastWatch() const = 0;
};

}  // namespace iron
