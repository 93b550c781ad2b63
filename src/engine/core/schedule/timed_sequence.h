#pragma once
// TimedSequence: a routine written as a C++20 coroutine that waits seconds of scaled
// game time between its steps:
//
//   TimedSequence MyGameManager::OFFRules(float rule) {
//       co_await wait(waitTime);
//       panel->setActive(false);
//   }
//
// A sequence is owned by the component that started it (Component::startSequence),
// runs to its first wait at once, and is resumed by the runtime's scheduler in the
// frame's timer phase. It cannot be cancelled; it ends with its owner or its scene.

#if __has_include(<coroutine>)
#include <coroutine>
namespace kerbside::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace kerbside::coro
#else
// The browser build's C++ library still keeps coroutines under std::experimental.
#include <experimental/coroutine>
namespace kerbside::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace kerbside::coro
#endif
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/handle.h"

namespace kerbside {

class Component;
class Scheduler;

class TimedSequence {
  public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        Handle<Component> owner;
        std::exception_ptr error;

        TimedSequence get_return_object() {
            return TimedSequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using CoroutineHandle = coro::coroutine_handle<promise_type>;

    TimedSequence() = default;
    TimedSequence(TimedSequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    TimedSequence& operator=(TimedSequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~TimedSequence() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine to the scheduler, which destroys it when it ends.
    CoroutineHandle release() { return std::exchange(handle_, {}); }

  private:
    explicit TimedSequence(CoroutineHandle handle) : handle_(handle) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    CoroutineHandle handle_;
};

// co_await wait(s): resume after s seconds of scaled time (s <= 0: next frame).
struct WaitSeconds {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::CoroutineHandle handle) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) {
    return {seconds, false};
}
// Unscaled time: unaffected by the time scale of the pause and failure windows.
inline WaitSeconds waitRealtime(double seconds) {
    return {seconds, true};
}
inline WaitSeconds nextFrame() {
    return {0.0, false};
}

}  // namespace kerbside
