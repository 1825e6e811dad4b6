// The frame's phase order, the start rule, time scale 0, and the dispatcher.

#include "CoreFixture.h"

namespace coretest {
namespace {

using Trace = std::vector<std::string>;

TEST_F(CoreTest, FrameRunsPhasesInOrder) {
    ObjectRef a = make("a");
    tracer(a);
    EXPECT_EQ(takeTrace(), (Trace{"a.load", "a.enable"}));

    // 0.02 s exactly: one physics step before the frame handlers.
    world.step(0.02f);
    EXPECT_EQ(takeTrace(), (Trace{"a.start", "a.physics", "a.frame", "a.late"}));

    // Two and a half steps' worth of time: two steps now, the rest carried over.
    world.step(0.05f);
    EXPECT_EQ(takeTrace(), (Trace{"a.physics", "a.physics", "a.frame", "a.late"}));
    world.step(0.01f);
    EXPECT_EQ(takeTrace(), (Trace{"a.physics", "a.frame", "a.late"}));

    world.destroy(a);
    EXPECT_EQ(takeTrace(), Trace{});  // destruction waits for the end of the frame
    world.step(0.001f);
    EXPECT_EQ(takeTrace(), (Trace{"a.frame", "a.late", "a.disable", "a.destroy"}));
}

TEST_F(CoreTest, FrameTimeIsCappedAndScaled) {
    world.time().timeScale = 0.5f;
    world.step(2.0f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 1.0f / 6.0f);
    EXPECT_NEAR(world.time().time, 1.0 / 6.0, 1e-6);
}

TEST_F(CoreTest, ComponentAddedDuringAFrameStartsBeforeItsFirstCall) {
    ObjectRef a = make("a");
    frames(1);
    tracer(a);
    world.step(0.001f);
    EXPECT_EQ(takeTrace(), (Trace{"a.load", "a.enable", "a.start", "a.frame", "a.late"}));
}

TEST_F(CoreTest, InactiveObjectsAreNotLoadedUntilActivated) {
    ObjectRef a = make("a");
    a->setActive(false);
    tracer(a);
    frames(2);
    EXPECT_EQ(takeTrace(), Trace{});
    a->setActive(true);
    world.step(0.001f);
    EXPECT_EQ(takeTrace(), (Trace{"a.load", "a.enable", "a.start", "a.frame", "a.late"}));
    a->setActive(false);
    a->setActive(true);
    EXPECT_EQ(takeTrace(), (Trace{"a.disable", "a.enable"}));  // loaded and started once only
}

TEST_F(CoreTest, DisabledComponentGetsNoFrameCalls) {
    ObjectRef a = make("a");
    Ref<Tracer> t = tracer(a);
    frames(1);
    takeTrace();
    t->setEnabled(false);
    world.step(0.02f);
    EXPECT_EQ(takeTrace(), Trace{"a.disable"});
    t->setEnabled(true);
    world.step(0.001f);
    EXPECT_EQ(takeTrace(), (Trace{"a.enable", "a.frame", "a.late"}));
}

TEST_F(CoreTest, AtTimeScaleZeroOnlyFrameHandlersRun) {
    ObjectRef a = make("a");
    Ref<Tracer> t = tracer(a);
    frames(1);
    t->invoke("ping", 0.0f);
    t->startRoutine(t->twoWaits());
    world.time().timeScale = 0.0f;
    takeTrace();

    frames(120);
    Trace expected;
    for (int i = 0; i < 120; ++i) {
        expected.push_back("a.frame");
        expected.push_back("a.late");
    }
    EXPECT_EQ(takeTrace(), expected);  // no physics, no delayed call, no routine
    EXPECT_EQ(world.time().deltaTime, 0.0f);
    EXPECT_NEAR(world.time().time, 1.0 / 60.0, 1e-7);  // game time stood still
    EXPECT_EQ(world.pendingDelayedCalls(), 1u);

    world.time().timeScale = 1.0f;
    world.step(0.02f);
    EXPECT_EQ(takeTrace(), (Trace{"a.physics", "a.frame", "a.ping", "a.late"}));
}

TEST_F(CoreTest, MissingReferenceStopsOnlyThatHandler) {
    ObjectRef target = make("target");
    ObjectRef f = make("f");
    Ref<Follower> follower = f->addComponent<Follower>();
    follower->target = target;
    ObjectRef b = make("b");
    tracer(b);
    frames(1);
    EXPECT_EQ(follower->stepsReached, 1);
    takeTrace();

    world.destroyNow(target);
    world.step(0.001f);
    EXPECT_EQ(follower->framesRun, 2);      // the handler ran ...
    EXPECT_EQ(follower->stepsReached, 1);   // ... and stopped at the missing reference
    EXPECT_EQ(takeTrace(), (Trace{"b.frame", "b.late"}));  // the next handler still ran
    ASSERT_EQ(world.log().lines().size(), 1u);
    EXPECT_EQ(world.log().lines()[0],
              "MissingReference in Follower.onFrame on \"f\": the referenced object has been destroyed");

    world.step(0.001f);
    EXPECT_EQ(follower->framesRun, 3);  // every call starts afresh
    EXPECT_EQ(world.log().lines().size(), 2u);
}

TEST_F(CoreTest, UnsetComponentReferenceReadsAsMissing) {
    ObjectRef f = make("f");
    Ref<Follower> follower = f->addComponent<Follower>();
    EXPECT_FALSE(follower->buddy);
    EXPECT_THROW(follower->buddy->ping(), MissingReference);
    EXPECT_FALSE(follower->target);
    EXPECT_TRUE(follower->target.empty());
}

}  // namespace
}  // namespace coretest
