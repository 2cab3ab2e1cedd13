#pragma once
// A colour gradient: colour keys along a line, blended linearly between neighbours.
#include <vector>

#include "engine/math/Math.h"

struct ColorGradient {
    struct Key {
        float time = 0;
        Color color;
    };
    /// In ascending time (Sort puts them so).
    std::vector<Key> keys;

    /// The colour at `time`, clamped to the first and last keys; white without keys.
    Color Evaluate(float time) const;
    /// Orders the keys by time.
    void Sort();
};
