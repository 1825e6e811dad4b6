/*
 * Runs delayed method calls and coroutine routines for components, with the world's clock deciding
 * when each is due. Both kinds wait in lists that runDue works through, delayed calls before
 * routines. Work is tied to its component by handle, so it is dropped or aborted once that
 * component is gone. A routine's state is shared with the RoutineStatus given to its starter.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/World.h"

namespace iron {

namespace {
// Tolerance for "due" comparisons: fixed frame times summed in floating point land a hair short.
constexpr double kDueEpsilon = 1e-6;
}  // namespace

const char* routineStateName(RoutineState state) {
    switch (state) {
        case RoutineState::Running:
            return "running";
        case RoutineState::Waiting:
            return "waiting";
        case RoutineState::Done:
            return "done";
        case RoutineState::Aborted:
            return "aborted";
    }
    return "?";
}

Scheduler::~Scheduler() { stopAll(); }

// --- Delayed calls -------------------------------------------------------------------------------

void Scheduler::invoke(Component& c, std::string_view method, float delay, MethodArg arg) {
    if (c.type().findMethod(method) == nullptr) {
        world_.log().error("delayed call: " + c.type().name + " has no method \"" + std::string(method) + "\"");
        return;
    }
    const Time& time = world_.time();
    // A negative delay counts as 0. The sequence number settles ties, and the frame number keeps
    // the call out of the frame that made it.
    delayed_.push_back({time.time + std::max(delay, 0.0f), delayedSequence_++, time.frameCount, c.handle(), std::string(method),
                        std::move(arg)});
}

void Scheduler::cancelInvoke(const Component& c, std::string_view method) {
    const ComponentHandle target = c.handle();
    // An empty method name cancels every waiting call of the component.
    std::erase_if(delayed_, [&](const DelayedCall& d) { return d.target == target && (method.empty() || d.method == method); });
}

std::size_t Scheduler::pendingDelayedCalls() const {
    return static_cast<std::size_t>(
        std::count_if(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) { return world_.get(d.target) != nullptr; }));
}

void Scheduler::runDue() {
    runDelayedCalls();
    runRoutines();
}

void Scheduler::runDelayedCalls() {
    const Time& time = world_.time();
    // While the clock stands still, even overdue calls stay queued.
    if (delayed_.empty() || time.deltaTime <= 0.0f) return;
    std::vector<DelayedCall> due;
    std::vector<DelayedCall> keep;
    for (DelayedCall& d : delayed_) {
        if (world_.get(d.target) == nullptr) continue;  // its component is gone
        if (d.frameMade < time.frameCount && d.due <= time.time + kDueEpsilon) due.push_back(std::move(d));
        else keep.push_back(std::move(d));
    }
    // The list is settled before any call runs, so a method that calls invoke adds to delayed_
    // without disturbing the loop over due.
    delayed_ = std::move(keep);
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (const DelayedCall& d : due) {
        // Looked up again because an earlier call in this batch may have destroyed the target.
        if (Component* c = world_.get(d.target)) world_.callMethod(*c, d.method, d.arg);
    }
}

// --- Routines ------------------------------------------------------------------------------------

RoutineStatus Scheduler::start(Component& c, TimedRoutine routine) {
    // From here the scheduler owns the coroutine frame, and finish destroys it.
    TimedRoutine::Handle h = routine.release();
    if (!h) return {};
    auto r = std::make_unique<Routine>();
    r->owner = c.handle();
    r->handle = h;
    r->state = std::make_shared<RoutineState>(RoutineState::Waiting);
    RoutineStatus status(r->state);
    // The Routine lives on the heap, so this reference holds even if the body starts more routines
    // and routines_ reallocates.
    Routine& started = *r;
    routines_.push_back(std::move(r));
    // The body runs up to its first wait before start returns.
    resume(started);
    return status;
}

// Ends a routine by freeing its frame; the coroutine must be suspended. The emptied handle marks
// the entry for removal by runRoutines.
void Scheduler::finish(Routine& r, RoutineState state) {
    if (r.handle) r.handle.destroy();
    r.handle = {};
    *r.state = state;
}

void Scheduler::resume(Routine& r) {
    Component* c = world_.get(r.owner);
    // A missing owner is noticed only here, when the wait is over, unless stop ended the routine
    // earlier.
    if (c == nullptr) {
        finish(r, RoutineState::Aborted);
        return;
    }
    *r.state = RoutineState::Running;
    const bool ok = world_.dispatch(*c, "routine", [&] {
        r.handle.resume();
        // The coroutine parks its exception in the promise; rethrowing it inside the callback lets
        // dispatch see it as a failure of this component.
        if (std::exception_ptr error = r.handle.promise().error) {
            r.handle.promise().error = nullptr;
            std::rethrow_exception(error);
        }
    });
    // A stop asked for while the body ran takes effect now, even if the body also reached its end.
    if (r.stopRequested || !ok) {
        finish(r, RoutineState::Aborted);
    } else if (r.handle.done()) {
        finish(r, RoutineState::Done);
    } else {
        *r.state = RoutineState::Waiting;
        r.wait = r.handle.promise().wait;
        r.frameWaited = world_.time().frameCount;
        // A wait of 0.5 seconds begun at time 2.0 is due at 2.5.
        r.due = world_.time().time + std::max(r.wait.seconds, 0.0f);
    }
}

void Scheduler::runRoutines() {
    const Time& time = world_.time();
    // Routines started while this runs are appended and wait for a later frame.
    const std::size_t count = routines_.size();
    // Goes by index because resume may append to routines_, which would invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Routine& r = *routines_[i];
        if (*r.state != RoutineState::Waiting || r.frameWaited >= time.frameCount) continue;
        // Only waits in seconds heed the clock; other kinds resume on the next frame even when
        // deltaTime is 0.
        if (r.wait.kind == RoutineWait::Kind::Seconds && (time.deltaTime <= 0.0f || r.due > time.time + kDueEpsilon)) continue;
        resume(r);
    }
    // Finished entries are erased only after the loop, so indexes stay valid during it.
    std::erase_if(routines_, [](const auto& r) { return !r->handle; });
}

void Scheduler::stop(const Component& c) {
    const ComponentHandle owner = c.handle();
    for (auto& r : routines_) {
        if (!r->handle || !(r->owner == owner)) continue;
        // A running coroutine cannot be destroyed from inside itself, so it is flagged and resume
        // finishes it once control comes back.
        if (*r->state == RoutineState::Running) r->stopRequested = true;
        else finish(*r, RoutineState::Aborted);
    }
}

void Scheduler::stopAll() {
    for (auto& r : routines_) {
        if (!r->handle) continue;
        if (*r->state == RoutineState::Running) r->stopRequested = true;
        else finish(*r, RoutineState::Aborted);
    }
}

std::size_t Scheduler::liveRoutines() const {
    // Ended routines can linger until the next sweep, so only entries with a handle count.
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->handle; }));
}

}  // namespace iron
