// Delayed calls by name and timed routines.

#include "CoreFixture.h"

namespace coretest {
namespace {

using Trace = std::vector<std::string>;

// Gives the scheduler tests one object "a" whose tracer has already been loaded, enabled and
// started, with those lines drained, so a test's trace holds what the test itself caused. Tests
// queue calls or routines on `t`, advance time with `frames` (60 frames are 1 s) and compare what
// `scheduled` returns.
class Scheduling : public CoreTest {
protected:
    void SetUp() override {
        obj = make("a");
        t = tracer(obj);
        frames(1);
        takeTrace();
    }
    // Only what the scheduler did, without the frame handlers' lines.
    Trace scheduled() {
        // takeTrace empties the trace, so two calls in a row see separate stretches of time.
        // Enable, disable and destroy lines pass the filter and appear among the expected results.
        Trace out;
        for (const auto& line : takeTrace()) {
            if (line != "a.frame" && line != "a.late" && line != "a.physics") out.push_back(line);
        }
        return out;
    }
    ObjectRef obj;
    Ref<Tracer> t;
};

// Both checks land on a due time: the 0.5 s call must be in by frame 30 and the 1.0 s call by
// frame 60. The arguments add up to 1 + 2 + 3 + 4 = 10, so a lost or repeated call shows in `hits`
// too.
TEST_F(Scheduling, DelayedCallsFireInDueOrderAndEachCallCounts) {
    t->invoke("hit", 0.5f, 1);
    t->invoke("hit", 0.2f, 2);
    t->invoke("hit", 0.2f, 3);  // same due time: in the order they were made
    t->invoke("hit", 1.0f, 4);
    frames(30);  // 0.5 s
    EXPECT_EQ(scheduled(), (Trace{"a.hit 2", "a.hit 3", "a.hit 1"}));
    frames(30);
    EXPECT_EQ(scheduled(), Trace{"a.hit 4"});
    EXPECT_EQ(t->hits, 10);
}

TEST_F(Scheduling, ZeroDelayFiresInTheNextFrame) {
    t->invoke("ping", 0.0f);  // between frames
    EXPECT_EQ(scheduled(), Trace{});
    frames(1);
    EXPECT_EQ(scheduled(), Trace{"a.ping"});

    // The scheduler's phase still follows in this same frame, yet the call must wait for the next
    // one. Otherwise a handler that re-invokes itself with delay 0 could fire within the frame
    // that made it.
    t->pingFromNextFrame = true;  // made by the frame handler, before the scheduler's phase
    frames(1);
    EXPECT_EQ(scheduled(), Trace{});
    frames(1);
    EXPECT_EQ(scheduled(), Trace{"a.ping"});
}

TEST_F(Scheduling, DelayedCallsSurviveDeactivationAndEndWithTheComponent) {
    t->invoke("ping", 0.1f);
    obj->setActive(false);
    frames(10);
    EXPECT_EQ(scheduled(), (Trace{"a.disable", "a.ping"}));

    obj->setActive(true);
    // Due after about 6 frames, but the component goes at the end of the first, so no second
    // "a.ping" may appear and the queue must be empty.
    t->invoke("ping", 0.1f);
    world.destroy(t);
    frames(10);
    EXPECT_EQ(scheduled(), (Trace{"a.enable", "a.disable", "a.destroy"}));
    EXPECT_EQ(world.pendingDelayedCalls(), 0u);
}

// The name is checked when invoke is called: no frame runs here, yet the error is logged and
// nothing is queued.
TEST_F(Scheduling, UnknownMethodIsOneErrorLine) {
    t->invoke("nope", 0.1f);
    EXPECT_EQ(world.log().errors().size(), 1u);
    EXPECT_EQ(world.pendingDelayedCalls(), 0u);
}

TEST_F(Scheduling, RoutineRunsAtOnceThenResumesAfterItsWaits) {
    t->startRoutine(t->twoWaits());
    EXPECT_EQ(scheduled(), Trace{"a.routine begin"});
    // 59 frames are about 0.983 s, just short of the 1 s wait; the 60th completes it.
    frames(59);
    EXPECT_EQ(scheduled(), Trace{});
    frames(1);  // 1 s of game time
    EXPECT_EQ(scheduled(), Trace{"a.routine after 1s"});
    frames(1);
    EXPECT_EQ(scheduled(), Trace{"a.routine after frame"});
    EXPECT_EQ(world.runningRoutines(), 0u);
}

TEST_F(Scheduling, RoutineStartedByNameWithItsArgument) {
    t->startRoutine("twoWaits");
    EXPECT_EQ(scheduled(), Trace{"a.routine begin"});
    // "ping" can be invoked by name, as other tests do, but starting it as a routine is an error.
    t->startRoutine("ping");  // not a routine
    EXPECT_EQ(world.log().errors().size(), 1u);
}

TEST_F(Scheduling, RoutinesEndOnDeactivationAndStopAll) {
    t->startRoutine(t->twoWaits());
    // Deactivation ends the routine at once, without a frame. The 120 frames after reactivation
    // are 2 s, well past the 1 s wait, so a revived routine would leave a line.
    obj->setActive(false);
    EXPECT_EQ(world.runningRoutines(), 0u);
    obj->setActive(true);
    frames(120);
    EXPECT_EQ(scheduled(), (Trace{"a.routine begin", "a.disable", "a.enable"}));

    t->startRoutine(t->twoWaits());
    t->startRoutine(t->twoWaits());
    EXPECT_EQ(world.runningRoutines(), 2u);
    t->stopAllRoutines();
    frames(120);
    EXPECT_EQ(scheduled(), (Trace{"a.routine begin", "a.routine begin"}));
}

TEST_F(Scheduling, RoutinesEndWhenTheComponentIsDestroyed) {
    t->startRoutine(t->twoWaits());
    world.destroy(obj);
    frames(120);
    EXPECT_EQ(world.runningRoutines(), 0u);
}

// A routine that meets a missing reference ends there with one log line.
class Faulty : public Component {
public:
    ObjectRef target;
    int reached = 0;
    TimedRoutine run() {
        // Puts the failure into a later resumption by the scheduler instead of the startRoutine
        // call itself.
        co_await waitSeconds(0.0f);
        // The test leaves `target` unset, so this dereference throws and `reached` stays 0.
        target->setActive(false);
        ++reached;
    }
    static void describe(TypeBuilder<Faulty>& t) { t.name("Faulty").method("run", &Faulty::run); }
};

TEST_F(Scheduling, RoutineWithMissingReferenceEndsWithOneLine) {
    registry.add<Faulty>();
    Ref<Faulty> f = obj->addComponent<Faulty>();
    f->startRoutine(f->run());
    frames(2);
    EXPECT_EQ(f->reached, 0);
    EXPECT_EQ(world.runningRoutines(), 0u);
    ASSERT_EQ(world.log().lines().size(), 1u);
    EXPECT_NE(world.log().lines()[0].find("MissingReference in Faulty.routine"), std::string::npos);
}

// A routine that watches its own state from inside and stops itself halfway.
class Watcher : public Component {
public:
    // Filled in by the test from startRoutine's return value. The body runs up to its first wait
    // before that call returns, so the first entry in `seen` is read from an empty status.
    RoutineStatus self;
    std::vector<RoutineState> seen;
    TimedRoutine run(bool stopHalfway) {
        seen.push_back(self.state());
        co_await waitFrame();
        seen.push_back(self.state());
        // The stop does not cut the body short here: it runs on to the next co_await and is not
        // resumed from there.
        if (stopHalfway) stopAllRoutines();
        co_await waitFrame();
        seen.push_back(self.state());
    }
    static void describe(TypeBuilder<Watcher>& t) { t.name("Watcher"); }
};

TEST_F(Scheduling, EachRoutineHasOneStateFromStartToItsEnd) {
    registry.add<Watcher>();
    registry.add<Faulty>();
    Ref<Watcher> w = obj->addComponent<Watcher>();
    // A component of its own, because stopAllRoutines would otherwise also end the routine behind
    // `plain`, which has to reach Done.
    Ref<Watcher> quitter = obj->addComponent<Watcher>();
    Ref<Faulty> f = obj->addComponent<Faulty>();

    RoutineStatus plain = world.startRoutine(*w, w->run(false));
    EXPECT_EQ(plain.state(), RoutineState::Waiting);
    RoutineStatus stopped = world.startRoutine(*quitter, quitter->run(true));
    RoutineStatus failing = world.startRoutine(*f, f->run());
    RoutineStatus destroyed = world.startRoutine(*t, t->twoWaits());
    world.destroy(t);
    // Three frames cover the two frame waits of `plain` but are only 0.05 s, so twoWaits is still
    // in its 1 s wait when its component is destroyed.
    frames(3);
    EXPECT_EQ(plain.state(), RoutineState::Done);
    EXPECT_EQ(stopped.state(), RoutineState::Aborted);  // stopped itself while running
    EXPECT_EQ(failing.state(), RoutineState::Aborted);  // a missing reference ended it
    EXPECT_EQ(destroyed.state(), RoutineState::Aborted);
    EXPECT_FALSE(RoutineStatus{});
    EXPECT_TRUE(plain.finished());
    EXPECT_EQ(world.runningRoutines(), 0u);
}

TEST_F(Scheduling, ARoutineStoppedWhileRunningNeverResumes) {
    registry.add<Watcher>();
    Ref<Watcher> w = obj->addComponent<Watcher>();
    w->self = world.startRoutine(*w, w->run(true));
    frames(5);
    // The state seen inside: running at the start (no status yet), running when resumed; the
    // line after the second wait never ran.
    ASSERT_EQ(w->seen.size(), 2u);
    EXPECT_EQ(w->seen[1], RoutineState::Running);
    EXPECT_EQ(w->self.state(), RoutineState::Aborted);
}

TEST_F(Scheduling, TheWorldClosingAbortsWaitingRoutines) {
    // Declared outside the block so that it outlives the world; the state must still be readable
    // once that world is gone.
    RoutineStatus status;
    {
        World other(registry);
        ObjectRef o = other.createObject("b");
        Ref<Tracer> tr = o->addComponent<Tracer>();
        status = other.startRoutine(*tr, tr->twoWaits());
        EXPECT_EQ(status.state(), RoutineState::Waiting);
    }
    EXPECT_EQ(status.state(), RoutineState::Aborted);
}

}  // namespace
}  // namespace coretest
