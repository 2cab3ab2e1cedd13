#include "engine/core/Routine.h"

#include "engine/core/Time.h"

bool Routine::Ready(int frame, float scaledNow, float realNow) const {
    const promise_type& promise = _handle.promise();
    switch (promise.wait) {
        case WaitKind::None: return true;
        case WaitKind::NextFrame: return frame > promise.waitFrame;
        case WaitKind::ScaledSeconds: return frame > promise.waitFrame && scaledNow >= promise.resumeAt;
        case WaitKind::RealtimeSeconds: return frame > promise.waitFrame && realNow >= promise.resumeAt;
    }
    return true;
}

void detail::RoutineAwaiter::await_suspend(Routine::HandleType handle) const noexcept {
    Routine::promise_type& promise = handle.promise();
    promise.wait = kind;
    promise.waitFrame = Time::FrameCount();
    promise.resumeAt = (kind == WaitKind::RealtimeSeconds ? Time::UnscaledNow() : Time::Now()) + seconds;
}
