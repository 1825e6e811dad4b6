/*
 * Reports one stretch of play to the replay theater and forwards the Watch button to it. Each
 * frame looks for the level timer being enabled, then for an end dialog being visible; two latches
 * make each report happen once per component, the end only after the beginning. The theater is an
 * optional service looked up on each use: without it nothing is reported, the queries answer false
 * or zero, and the button posts a notice.
 */
#include "game/level/WatchAgain.h"

#include "game/level/GameDialogs_KR38.h"
#include "game/level/TimeController.h"
#include "game/replay/RunDigest.h"
#include "platform/core/World.h"
#include "platform/replay/ReplayTheater.h"
#include "platform/ui/NoticeBoard.h"

namespace ironshift {

iron::ReplayTheater* WatchAgain::theater() const { return world().services().find<iron::ReplayTheater>(); }

bool WatchAgain::levelEndShowing() const {
    const iron::Ref<GameDialogs_KR38> dialogs = getComponent<GameDialogs_KR38>();
    if (!dialogs) return false;
    for (const iron::ObjectRef& dialog : {dialogs->success, dialogs->failed, dialogs->timesup, dialogs->gameover}) {
        // A reference that resolves to no object counts as not showing, and the remaining dialogs
        // are still checked.
        const iron::SceneObject* d = world().get(dialog);
        if (d != nullptr && d->activeInHierarchy()) return true;
    }
    return false;
}

void WatchAgain::onFrame() {
    iron::ReplayTheater* t = theater();
    if (t == nullptr) return;
    // Play begins when a start component switches the level timer on.
    const iron::Ref<TimeController> timer = getComponent<TimeController>();
    if (!began_ && timer && timer->enabled()) {
        began_ = true;
        t->playBegan();
    }
    // Tested separately from the beginning, so a dialog already showing when play begins is
    // reported in the same frame, after playBegan.
    if (began_ && !ended_ && levelEndShowing()) {
        ended_ = true;
        t->levelEnded(&runDigest);
    }
}

void WatchAgain::Watch() {
    iron::ReplayTheater* t = theater();
    if (t != nullptr && t->watch()) return;
    // Reached when there is no theater or watch() returned false; a replay already asked for gets
    // its own wording.
    iron::NoticeBoard::of(world()).post(
        t != nullptr && t->watching() ? "The replay is starting" : "This level cannot be watched again", 3.0f);
}

bool WatchAgain::watching() const {
    const iron::ReplayTheater* t = theater();
    return t != nullptr && t->watching();
}

bool WatchAgain::replayReachedEnd() const {
    const iron::ReplayTheater* t = theater();
    return t != nullptr && t->lastWatch() && t->lastWatch()->reachedEnd;
}

bool WatchAgain::replayEndMatched() const {
    const iron::ReplayTheater* t = theater();
    return t != nullptr && t->lastWatch() && t->lastWatch()->endMatched;
}

int WatchAgain::replayFramesShown() const {
    const iron::ReplayTheater* t = theater();
    return t != nullptr && t->lastWatch() ? t->lastWatch()->framesShown : 0;
}

void WatchAgain::describe(iron::TypeBuilder<WatchAgain>& t) {
    t.name("WatchAgain")
        .method("Watch", &WatchAgain::Watch)
        .state("began", &WatchAgain::began_)
        .state("ended", &WatchAgain::ended_)
        .computed("watching", [](const WatchAgain& w) { return w.watching(); })
        .computed("replayReachedEnd", [](const WatchAgain& w) { return w.replayReachedEnd(); })
        .computed("replayEndMatched", [](const WatchAgain& w) { return w.replayEndMatched(); })
        .computed("replayFramesShown", [](const WatchAgain& w) { return w.replayFramesShown(); });
}

}  // namespace ironshift
