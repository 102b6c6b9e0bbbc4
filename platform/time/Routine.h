// Timed routines as C++20 coroutines: `co_await WaitSeconds(1)` waits game time, `WaitRealSeconds`
// real time, `NextFrame{}` one frame, `WaitUntil{pred}` until a condition holds (tested once per frame).
// A Routine is started through Component::StartCoroutine and is owned by the Scheduler from then on.
#pragma once
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"

namespace pf {

// Carries waits from a coroutine body to whoever resumes it. A co_await on one of the wait
// functions suspends the body and moves a WaitState into its promise, where wait() reads it.
// Resume() does not check that wait; it runs the body on to its next wait or its end.
enum class WaitKind { None, GameSeconds, RealSeconds, Frame, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> until;
};

class Routine {
  public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() { return Routine(coro::handle<promise_type>::from_promise(*this)); }
        // Creating a routine runs none of its body; the first Resume() does.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so done() can still query it and
        // Reset() destroys it exactly once.
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    // Emptying the source leaves one owner, so the frame is not destroyed twice.
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    void Resume() {
        if (!done()) handle_.resume();
    }
    // Needs a valid routine. The last wait stays here after the body ends, so check done() first.
    WaitState& wait() { return handle_.promise().wait; }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    // Even WaitSeconds(0) suspends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitSeconds(double s) {
    return {{WaitKind::GameSeconds, s, {}}};
}
inline detail::WaitAwaiter WaitRealSeconds(double s) {
    return {{WaitKind::RealSeconds, s, {}}};
}
inline detail::WaitAwaiter NextFrame() {
    return {{WaitKind::Frame, 0, {}}};
}
// The predicate is called after this returns, so whatever it captures by reference must outlive
// the wait.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return {{WaitKind::Until, 0, std::move(pred)}};
}

}  // namespace pf
