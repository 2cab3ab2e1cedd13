#pragma once
// Timed routines as C++20 coroutines:
//   Routine Blink() { co_await WaitSeconds(0.1f); ...; co_await NextFrame(); }
// A component starts one with StartCoroutine; the world resumes it after the per-frame update.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

using RoutineId = uint64_t;

enum class WaitKind { NoWait, NextFrame, ScaledSeconds, RealtimeSeconds };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::NoWait;
        float resumeAt = 0;  // seconds on the clock the wait uses
        int waitFrame = 0;   // frame in which the wait began

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !_handle || _handle.done(); }
    /// True when the routine's current wait is over.
    bool Ready(int frame, float scaledNow, float realNow) const;
    void Resume() { _handle.resume(); }

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    HandleType _handle;
};

namespace detail {
struct RoutineAwaiter {
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType handle) const noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits until the scaled clock has advanced by `seconds` (at least one frame).
inline detail::RoutineAwaiter WaitSeconds(float seconds) { return {WaitKind::ScaledSeconds, seconds}; }
/// Waits `seconds` of real time, whatever the time scale.
inline detail::RoutineAwaiter WaitSecondsRealtime(float seconds) { return {WaitKind::RealtimeSeconds, seconds}; }
/// Waits for the next frame.
inline detail::RoutineAwaiter NextFrame() { return {WaitKind::NextFrame, 0.f}; }
