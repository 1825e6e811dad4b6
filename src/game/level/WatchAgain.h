#pragma once
// "Watch again" on the level's end dialogs: it tells the run's theater where the level's play
// began (the level timer starts) and where it ended (a success, failure, time-up or game-over
// dialog shows), and its Watch button asks for the replay of that stretch. It sits on the main
// camera beside the dialogs and keeps nothing of theirs: the dialog stays as it was under the
// replay and comes back unchanged.

#include "platform/core/ComponentKit.h"

namespace iron {
class ReplayTheater;
}

namespace ironshift {

class WatchAgain : public iron::Component {
public:
    void onFrame();

    // The dialogs' Watch again button: the level just played, from its start to its end.
    void Watch();

    // Readable by scenarios: a replay is asked for or playing; the last one played to the level's
    // end and ended in the level's state there; the frames it showed.
    bool watching() const;
    bool replayReachedEnd() const;
    bool replayEndMatched() const;
    int replayFramesShown() const;

    static void describe(iron::TypeBuilder<WatchAgain>& t);

private:
    iron::ReplayTheater* theater() const;
    // A level-end dialog of the GameDialogs_KR38 on this object is on screen.
    bool levelEndShowing() const;

    bool began_ = false;
    bool ended_ = false;
};

}  // namespace ironshift
