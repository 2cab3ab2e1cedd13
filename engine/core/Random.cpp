/*
 * Turns one shared, unlocked state into numbers and points, so call order decides what each caller
 * gets.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace {
uint64_t g_state = 0x853c49e6748fea9bULL;
constexpr uint64_t kIncrement = 0xda3e39cb94b95bdbULL;
}  // namespace

void Random::InitState(uint64_t seed) {
    g_state = 0;
    Next();
    g_state += seed;
    Next();
}

uint32_t Random::Next() {
    const uint64_t old = g_state;
    g_state = old * 6364136223846793005ULL + kIncrement;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask avoids an undefined shift by 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Scales the draw to the span: for 1 to 4, a draw of 0x80000000 gives 1 + 1 = 2.
    return static_cast<int>(min + static_cast<int64_t>((Next() * span) >> 32));
}

// 24 bits fit a float exactly; the largest draw gives 1.
float Random::Value() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1u); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        // Redrawing points that fall outside keeps the spread even, so the number of draws varies.
        if (Math::SqrMagnitude(p) <= 1.f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}
