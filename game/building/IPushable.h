#pragma once
// What a purchasing area needs of the character that completes it: a push away from the area, so that it steps
// off the spot where the building appears. The player controller implements it.
#include "engine/math/Math.h"

class IPushable {
public:
    virtual ~IPushable() = default;

    /// An impulse away from `areaPosition`.
    virtual void Push(const Vector3& areaPosition) = 0;
};
