#include "engine/core/Time.h"

#include "engine/core/World.h"

TimeState& Time::State() {
    static TimeState detached;  // before any world exists
    return World::HasCurrent() ? World::Current().time() : detached;
}
