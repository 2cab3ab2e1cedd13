#include "engine/core/Clock.h"

#include "engine/core/World.h"

TimeState& Clock::State() {
    static TimeState detached;  // before any world exists
    return World::HasCurrent() ? World::Current().time() : detached;
}
