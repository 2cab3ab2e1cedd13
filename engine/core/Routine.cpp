/*
 * Decides when a suspended routine may go on: co_await records the wait kind, the current frame
 * and a resume time in the promise, and Ready later compares them with the frame and clocks it is
 * given.
 */
#include "engine/core/Routine.h"

#include "engine/core/Clock.h"

bool Routine::Ready(int frame, float scaledNow, float realNow) const {
    const promise_type& promise = _handle.promise();
    switch (promise.wait) {
        case WaitKind::NoWait: return true;
        case WaitKind::NextFrame: return frame > promise.waitFrame;
        // The frame test makes even a zero-second wait last until a later frame, because resumeAt
        // is already reached when the wait begins.
        case WaitKind::ScaledSeconds: return frame > promise.waitFrame && scaledNow >= promise.resumeAt;
        case WaitKind::RealtimeSeconds: return frame > promise.waitFrame && realNow >= promise.resumeAt;
    }
    return true;
}

void detail::RoutineAwaiter::await_suspend(Routine::HandleType handle) const noexcept {
    Routine::promise_type& promise = handle.promise();
    promise.wait = kind;
    promise.waitFrame = Clock::FrameCount();
    promise.resumeAt = (kind == WaitKind::RealtimeSeconds ? Clock::UnscaledNow() : Clock::Now()) + seconds;
}
