#pragma once
// Transparent colours for fades.
#include "engine/math/Math.h"

struct ColorCreator {
    static constexpr Color whiteTransparent{1, 1, 1, 0};
    static constexpr Color blackTransparent{0, 0, 0, 0};
};
