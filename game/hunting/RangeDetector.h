#pragma once
// The range detector: its range cone is tinted along a gradient and agitated as the target nears.
#include "engine/math/ColorGradient.h"
#include "game/hunting/TreasureDetector.h"

class RangeDetector : public TreasureDetector {
public:
    /// The cone's colour from far (0) to on top of the target (1).
    ColorGradient gradient;

    /// Sets the cone's "_Amplitude" (1 far, 8 on top) and "_Color" by how near the target is.
    void ShowEffect() override;

protected:
    void Start() override;
    void Update() override;
};
