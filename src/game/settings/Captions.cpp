/*
 * Polls the level once a frame and puts up a caption on the frame a watched condition turns true.
 * onFrame gathers the conditions into local flags, compares them with the flags kept from earlier
 * frames and passes the words to show(), which writes them to the widget and sets when they
 * expire. The kept flags are updated after the comparison, whether or not a caption was shown. The
 * end of onFrame clears the caption.
 */
#include "game/settings/Captions.h"

#include "game/combat/WeaponLauncher11.h"
#include "game/level/GameDialogs_KR38.h"
#include "game/level/TimeController.h"
#include "platform/core/World.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/ui/Text.h"

namespace ironshift {

using namespace iron;

namespace {
bool showing(const ObjectRef& o) { return o && o->activeSelf(); }
}  // namespace

void Captions::show(const std::string& text) {
    shown_ = text;
    // Real time, so a caption put up at 10.0 with showFor at 3 goes on the first frame at or past
    // 13.0, even if game time stands still.
    until_ = time().unscaledTime + showFor;
    if (!caption) return;
    caption->setActive(true);
    Ref<Text> t = caption->getComponent<Text>();
    // A Text on the widget itself wins; otherwise the first direct child that has one is used.
    for (const ObjectRef& c : caption->transform().children()) {
        if (!t && c) t = c->getComponent<Text>();
    }
    if (t) t->text = text;
}

void Captions::onFrame() {
    const PlayerSettings* s = PlayerSettings::find(world());
    const bool on = s != nullptr && s->get(setting::kCaptions) != 0;
    // What happened is followed whether or not captions are on, so turning them on mid-level
    // does not caption what is long past.
    bool locked = false;
    for (const ObjectRef& l : launchers) {
        if (!l) continue;
        if (Ref<WeaponLauncher11> w = l->getComponent<WeaponLauncher11>(); w && w->Seeker && w->lockedTarget()) locked = true;
    }
    const bool incoming = static_cast<bool>(world().find("EnemyBullet"));
    const GameDialogs_KR38* d = dialogs ? dialogs->getComponent<GameDialogs_KR38>().get() : nullptr;
    const TimeController* timer = dialogs ? dialogs->getComponent<TimeController>().get() : nullptr;
    const bool running = timer != nullptr && timer->isActiveAndEnabled();
    // At exactly nearlyUp seconds this is already true; at zero it is false, since the time is
    // then up rather than nearly up.
    const bool almostOut = running && timer->secondsLeft() > 0.0f && timer->secondsLeft() <= nearlyUp;
    const bool won = d != nullptr && showing(d->success);
    const bool lost = d != nullptr && (showing(d->failed) || showing(d->timesup) || showing(d->gameover));

    if (on) {
        // Later lines overwrite earlier ones, so when a lock-on and a loss fall on the same frame
        // the loss is what stays.
        if (locked && !locked_) show("[Lock-on tone] Target locked");
        if (incoming && !incoming_) show("[Shots] Incoming fire");
        if (almostOut && !nearlyUpSaid_) show("[Ticking] Time nearly up");
        if ((won || lost) && !endSaid_) show(won ? "[Jingle] Level won" : "[Sting] Level lost");
    }
    locked_ = locked;
    incoming_ = incoming;
    // These two latch and are not cleared here, so each is told once, while a lock-on or incoming
    // fire is told again after it has ceased for a frame.
    nearlyUpSaid_ = nearlyUpSaid_ || almostOut;
    endSaid_ = endSaid_ || won || lost;
    // Turning captions off takes down the current one at once.
    if (!shown_.empty() && (time().unscaledTime >= until_ || !on)) {
        shown_.clear();
        if (caption) caption->setActive(false);
    }
}

void Captions::describe(TypeBuilder<Captions>& t) {
    t.name("Captions")
        .field("caption", &Captions::caption)
        .field("dialogs", &Captions::dialogs)
        .field("launchers", &Captions::launchers)
        .field("nearlyUp", &Captions::nearlyUp)
        .field("showFor", &Captions::showFor)
        .state("shown", &Captions::shown_);
}

}  // namespace ironshift
