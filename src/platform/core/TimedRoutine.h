#pragma once
// Timed routines: C++20 coroutines that wait seconds of game time or one frame and resume.
// A routine belongs to the component that started it; it ends when the component stops all its
// routines, when the component's object is deactivated, or when the component is destroyed.
//
//   TimedRoutine Door::open() {
//       log("opening");
//       co_await waitSeconds(2);   // resumes in a later frame, never the same one
//       log("open");
//   }
//   ... startRoutine(open());

#include <coroutine>
#include <exception>
#include <utility>

namespace iron {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Seconds, Frame } kind = Kind::Frame;
    float seconds = 0.0f;
};

class TimedRoutine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        TimedRoutine get_return_object() {
            return TimedRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    TimedRoutine() = default;
    TimedRoutine(TimedRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    TimedRoutine& operator=(TimedRoutine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    TimedRoutine(const TimedRoutine&) = delete;
    TimedRoutine& operator=(const TimedRoutine&) = delete;
    ~TimedRoutine() { reset(); }

    // True when this holds a routine that has not been handed to the scheduler.
    explicit operator bool() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over (the scheduler then owns and destroys it).
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit TimedRoutine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitable: suspends the routine for `seconds` of game time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::Seconds, seconds};
    }
    void await_resume() const noexcept {}
};

// Awaitable: suspends the routine until the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Kind::Frame, 0.0f}; }
    void await_resume() const noexcept {}
};

// `co_await waitSeconds(1.5f)` inside a routine.
inline WaitSeconds waitSeconds(float seconds) { return {seconds}; }
// `co_await waitFrame()` inside a routine.
inline WaitFrame waitFrame() { return {}; }

}  // namespace iron
