#pragma once
// The engine's one random generator (PCG32): same seed, same sequence on every platform.
#include <cstdint>

#include "engine/math/Math.h"

class Random {
public:
    static void InitState(uint64_t seed);
    /// Integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    /// Float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Float in [0, 1], both ends included.
    static float Value();
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();

private:
    static uint32_t Next();
};
