// The input snapshot on its own: fingers across frames, gamepad button edges, letting go of
// everything at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Input.h"

namespace inputtest {
namespace {

using iron::GamepadButton;
using iron::InputState;
using iron::Key;
using iron::Touch;
using Phase = Touch::Phase;

// "1B@10,20 2M@5,5": finger 1 Began at (10, 20), finger 2 Moved to (5, 5).
std::string show(const std::vector<Touch>& touches) {
    // Touches come out in list order with one space between them, and an empty list gives "",
    // which is how the table below writes a frame without fingers.
    std::string out;
    for (const Touch& t : touches) {
        if (!out.empty()) out += " ";
        const char* p = t.phase == Phase::Began ? "B" : t.phase == Phase::Moved ? "M" : t.phase == Phase::Stationary ? "S" : "E";
        // The casts drop the fraction, so 10.9 would print as 10; the cases use whole pixels so
        // that nothing is hidden by this.
        out += std::to_string(t.id) + p + "@" + std::to_string(static_cast<int>(t.position.x)) + "," +
               std::to_string(static_cast<int>(t.position.y));
    }
    return out;
}

TEST(InputStateTouches, EachFingerChangesPhaseOnceAFrameAndNoPressOrReleaseIsLost) {
    struct Case {
        const char* what;
        // Each inner list is queued before that frame's beginFrame(); an empty one is a frame in
        // which SDL reported nothing.
        std::vector<std::vector<Touch>> queued;  // per frame
        // Its length sets how many frames the case runs.
        std::vector<std::string> seen;           // touches() per frame
    };
    // The queue may hold more than one frame can show. In the tap case Began and Ended of finger 0
    // are queued together: the first frame shows "0B@5,5", the end waits for the second frame and
    // shows "0E@5,5", and the third is empty. Moves are merged instead: 0, 4 and 8 in the frame of
    // the press read as one Began at 8.
    const Case cases[] = {
        {"a held finger stays on the list until it is lifted",
         {{{1, {10, 20}, Phase::Began}}, {}, {{1, {30, 20}, Phase::Moved}}, {{1, {30, 25}, Phase::Ended}}, {}},
         {"1B@10,20", "1S@10,20", "1M@30,20", "1E@30,25", ""}},
        {"a tap between two frames reads Began, then Ended",
         {{{0, {5, 5}, Phase::Began}, {0, {5, 5}, Phase::Ended}}, {}, {}},
         {"0B@5,5", "0E@5,5", ""}},
        {"moves in the frame a finger went down keep it Began at the newest place",
         {{{1, {0, 0}, Phase::Began}, {1, {4, 0}, Phase::Moved}, {1, {8, 0}, Phase::Moved}}},
         {"1B@8,0"}},
        {"two quick clicks of the mouse come one frame after the other",
         {{{0, {1, 1}, Phase::Began}, {0, {1, 1}, Phase::Ended}, {0, {2, 2}, Phase::Began}, {0, {2, 2}, Phase::Ended}},
          {},
          {},
          {}},
         {"0B@1,1", "0E@1,1", "0B@2,2", "0E@2,2"}},
        {"two fingers at once, the second lifted first",
         {{{1, {100, 600}, Phase::Began}, {2, {900, 600}, Phase::Began}},
          {{1, {150, 600}, Phase::Moved}, {2, {900, 600}, Phase::Ended}},
          {}},
         {"1B@100,600 2B@900,600", "1M@150,600 2E@900,600", "1S@150,600"}},
        {"the end of a finger never seen is dropped; a move of one never seen begins it",
         {{{7, {1, 1}, Phase::Ended}, {8, {2, 2}, Phase::Moved}}},
         {"8B@2,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state for each case, so no finger or waiting event leaks into the next one.
        InputState input;
        for (std::size_t f = 0; f < c.seen.size(); ++f) {
            // A case may list fewer queued frames than it expects to see; the remaining frames run
            // with no new events.
            if (f < c.queued.size()) {
                for (const Touch& t : c.queued[f]) input.queueTouch(t);
            }
            // Queued touches reach touches() only through beginFrame(), so it has to come after
            // the queueing and before the check.
            input.beginFrame();
            EXPECT_EQ(show(input.touches()), c.seen[f]) << "frame " << f;
        }
    }
}

TEST(InputStateGamepad, ButtonsHaveEdgesLikeKeysAndStartIsTheBackKey) {
    InputState input;
    input.queueButtonDown(GamepadButton::A);
    input.beginFrame();
    EXPECT_TRUE(input.buttonDown(GamepadButton::A));
    EXPECT_TRUE(input.buttonHeld(GamepadButton::A));
    EXPECT_FALSE(input.backPressed());
    // With nothing queued the down edge lasts a single frame, while held stays true until an up is
    // queued.
    input.beginFrame();
    EXPECT_FALSE(input.buttonDown(GamepadButton::A));
    EXPECT_TRUE(input.buttonHeld(GamepadButton::A));
    input.queueButtonUp(GamepadButton::A);
    // Start goes down and up before the same beginFrame(), and the press must still be reported.
    input.queueButtonDown(GamepadButton::Start);
    input.queueButtonUp(GamepadButton::Start);
    input.beginFrame();
    EXPECT_TRUE(input.buttonUp(GamepadButton::A));
    EXPECT_FALSE(input.buttonHeld(GamepadButton::A));
    EXPECT_TRUE(input.backPressed());
}

TEST(InputStateRelease, ReleaseAllLetsGoOfKeysButtonsFingersAndSticks) {
    InputState input;
    input.queueKeyDown(Key::W);
    input.queueButtonDown(GamepadButton::A);
    input.queueTouch({1, {10, 10}, Phase::Began});
    input.setSticks({0.0f, 1.0f}, {1.0f, 0.0f});
    // This frame puts the key, the button and the finger down first, so that releaseAll() has
    // something to let go of.
    input.beginFrame();
    input.releaseAll();
    // The releases show up as ordinary up edges in the frame after releaseAll(), and the finger
    // ends where it last was, at (10, 10).
    input.beginFrame();
    EXPECT_TRUE(input.keyUp(Key::W));
    EXPECT_FALSE(input.keyHeld(Key::W));
    EXPECT_TRUE(input.buttonUp(GamepadButton::A));
    EXPECT_EQ(show(input.touches()), "1E@10,10");
    EXPECT_EQ(input.leftStick(), glm::vec2(0.0f));
    EXPECT_EQ(input.rightStick(), glm::vec2(0.0f));
    // An ended finger stays on the list for one frame only.
    input.beginFrame();
    EXPECT_TRUE(input.touches().empty());
}

// Help texts follow the way the player plays: a finger on the screen makes it touch until a key,
// a gamepad button or the mouse is pressed; a touch device plays by touch whatever was pressed.
TEST(InputStateTouchPlay, TheLastPressSaysWhetherThePlayerPlaysByTouch) {
    InputState input;
    input.beginFrame();
    EXPECT_FALSE(input.usingTouch());
    // Feeds one frame and returns the answer after it. The same input runs through the whole test,
    // so each line below starts from the state the previous one left and their order matters.
    const auto frame = [&](auto feed) {
        feed();
        input.beginFrame();
        return input.usingTouch();
    };
    EXPECT_TRUE(frame([&] { input.queueTouch({1, {10.0f, 10.0f}, Phase::Began}); }));
    EXPECT_TRUE(frame([] {})) << "a finger held or lifted changes nothing";
    EXPECT_FALSE(frame([&] { input.tapKey(Key::Space); }));
    // Lifting finger 1 would not change the answer; it is the new finger 2 that turns touch play
    // back on after the key.
    EXPECT_TRUE(frame([&] {
        input.queueTouch({1, {10.0f, 10.0f}, Phase::Ended});
        input.queueTouch({2, {10.0f, 10.0f}, Phase::Began});
    }));
    EXPECT_FALSE(frame([&] { input.queueButtonDown(GamepadButton::A); }));
    EXPECT_TRUE(frame([&] { input.queueTouch({3, {10.0f, 10.0f}, Phase::Began}); }));
    // The mouse arrives as a touch too, and only its id tells it from a finger.
    EXPECT_FALSE(frame([&] { input.queueTouch({InputState::kMouseFinger, {10.0f, 10.0f}, Phase::Began}); }));
    // From here the device decides: the same Space tap that ended touch play above no longer does.
    input.setTouchDevice(true);
    EXPECT_TRUE(frame([&] { input.tapKey(Key::Space); })) << "a touch screen plays by touch";
}

TEST(InputStateNames, GamepadButtonNamesRoundTrip) {
    // Count has to stay the last enumerator, and a button added before it needs a name of its own
    // or this loop fails.
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i) {
        const auto b = static_cast<GamepadButton>(i);
        EXPECT_EQ(iron::gamepadButtonFromName(iron::gamepadButtonName(b)), b);
    }
    // The loop would also pass if the names were changed consistently, so one spelling is pinned
    // here.
    EXPECT_EQ(iron::gamepadButtonFromName("RightTrigger"), GamepadButton::RightTrigger);
    EXPECT_FALSE(iron::gamepadButtonFromName("turbo"));
}

}  // namespace
}  // namespace inputtest
