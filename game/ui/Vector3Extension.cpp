#include "game/ui/Vector3Extension.h"

#include "engine/core/Random.h"

Vector3 Vector3Extension::Randomize(const Vector3& vec, float value) {
    const float half = value * 0.5f;
    // Separate statements keep the draws in x, y, z order.
    const float x = Random::Range(-half, half);
    const float y = Random::Range(-half, half);
    const float z = Random::Range(-half, half);
    return vec + Vector3{x, y, z};
}
