/*
 * Blends colours between neighbouring keys, relying on ascending times.
 */
#include "engine/math/ColorGradient.h"

#include <algorithm>

Color ColorGradient::Evaluate(float time) const {
    if (keys.empty()) return Color::White();
    if (time <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& next = keys[i];
        // Stops at the first key not before the time: between keys at 0.2 and 0.6, time 0.3 blends
        // at 0.25.
        if (time > next.time) continue;
        const Key& previous = keys[i - 1];
        const float span = next.time - previous.time;
        return Math::Lerp(previous.color, next.color, span > 0 ? (time - previous.time) / span : 1.f);
    }
    return keys.back().color;
}

// Keys with equal times may change places.
void ColorGradient::Sort() {
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}
