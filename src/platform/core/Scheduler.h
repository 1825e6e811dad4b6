#pragma once
// The scheduler of delayed calls by name and timed routines. It belongs to a world and runs in
// the world's phase 6 (due delayed calls, then routines whose wait has ended), on game time.
//
// Every routine is in exactly one state:
//   Running  - its code is executing (it runs at once when started, and again when resumed)
//   Waiting  - suspended on waitSeconds or waitFrame
//   Done     - it ran to its end
//   Aborted  - it was stopped (stopAllRoutines, its object deactivated, its component destroyed,
//              the world closing) or it failed with an error
// Done and Aborted are final: the coroutine is destroyed at once, so its locals go with it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldValue.h"
#include "platform/core/Handle.h"
#include "platform/core/TimedRoutine.h"

namespace iron {

class Component;
class World;

enum class RoutineState { Running, Waiting, Done, Aborted };

// "running", "waiting", "done" or "aborted", for messages.
const char* routineStateName(RoutineState state);

// A caller's view of one routine; stays readable after the routine has ended.
class RoutineStatus {
public:
    RoutineStatus() = default;
    // The routine's state; a status that names no routine (nothing was started) reads Aborted.
    RoutineState state() const { return state_ ? *state_ : RoutineState::Aborted; }
    // Done or Aborted.
    bool finished() const { return state() == RoutineState::Done || state() == RoutineState::Aborted; }
    explicit operator bool() const { return static_cast<bool>(state_); }

private:
    friend class Scheduler;
    explicit RoutineStatus(std::shared_ptr<const RoutineState> state) : state_(std::move(state)) {}
    std::shared_ptr<const RoutineState> state_;
};

class Scheduler {
public:
    explicit Scheduler(World& world) : world_(world) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    // Aborts every routine still alive.
    ~Scheduler();

    // Calls `method` of `c` by name after `delay` s of game time (0: in the next frame). An
    // unknown method is one error line and schedules nothing.
    void invoke(Component& c, std::string_view method, float delay, MethodArg arg);
    // Drops `c`'s pending delayed calls of `method` (all of them for an empty name).
    void cancelInvoke(const Component& c, std::string_view method);
    // Delayed calls whose component still exists.
    std::size_t pendingDelayedCalls() const;
    // Drops every pending delayed call (the scene is unloaded).
    void dropDelayedCalls() { delayed_.clear(); }

    // Starts a routine owned by `c`: it runs at once up to its first wait.
    RoutineStatus start(Component& c, TimedRoutine routine);
    // Aborts every routine of `c` (one that is running now ends when it next suspends).
    void stop(const Component& c);
    // Aborts every routine.
    void stopAll();
    // Routines that are running or waiting.
    std::size_t liveRoutines() const;

    // Phase 6 of the frame: due delayed calls (due-time order, ties in the order they were
    // made), then routines whose wait has ended.
    void runDue();

private:
    struct DelayedCall {
        double due;
        std::uint64_t sequence;
        std::uint64_t frameMade;
        ComponentHandle target;
        std::string method;
        MethodArg arg;
    };
    struct Routine {
        ComponentHandle owner;
        TimedRoutine::Handle handle;
        std::shared_ptr<RoutineState> state;
        RoutineWait wait;
        double due = 0.0;
        std::uint64_t frameWaited = 0;
        bool stopRequested = false;  // stopped while running: aborted when it suspends
    };

    void runDelayedCalls();
    void runRoutines();
    void resume(Routine& routine);
    void finish(Routine& routine, RoutineState state);

    World& world_;
    std::vector<DelayedCall> delayed_;
    std::uint64_t delayedSequence_ = 0;
    std::vector<std::unique_ptr<Routine>> routines_;
};

}  // namespace iron
