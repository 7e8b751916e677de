#pragma once
// Resumable routines as C++20 coroutines. A behaviour starts one with startRoutine(); the
// world resumes it once per frame (after the frame updates) when its wait is over. A routine
// belongs to the object that started it and ends with it.
//
//   tw::Routine GameManager::changeScene(std::string name) {
//       co_await tw::WaitSeconds{0.1f};   // game time: frozen at time scale 0
//       world().loadScene(name);
//   }
#include <coroutine>
#include <functional>
#include <utility>

namespace tw {

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Until } kind = Kind::NextFrame;
    double until = 0;                 // absolute game or real time for the *Seconds kinds
    float seconds = 0;                // requested length, turned into `until` by the world
    std::function<bool()> predicate;  // for Until
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        bool pendingSeconds = false;  // `seconds` still to be turned into `until`
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait w;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = std::move(w);
        h.promise().pendingSeconds = h.promise().wait.kind == RoutineWait::Kind::GameSeconds ||
                                     h.promise().wait.kind == RoutineWait::Kind::RealSeconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits a number of seconds of game time (scaled by the time scale).
struct WaitSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        RoutineWait w;
        w.kind = RoutineWait::Kind::GameSeconds;
        w.seconds = seconds;
        return {std::move(w)};
    }
};
/// Waits a number of seconds of unscaled time.
struct WaitRealSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        RoutineWait w;
        w.kind = RoutineWait::Kind::RealSeconds;
        w.seconds = seconds;
        return {std::move(w)};
    }
};
/// Waits for the next frame.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {RoutineWait{}}; }
};
/// Waits until the predicate holds; tested once per frame.
struct WaitUntil {
    std::function<bool()> predicate;
    detail::WaitAwaiter operator co_await() const {
        RoutineWait w;
        w.kind = RoutineWait::Kind::Until;
        w.predicate = predicate;
        return {std::move(w)};
    }
};

}  // namespace tw
