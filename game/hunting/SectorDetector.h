#pragma once
// The plain detector: its range cone on the sand shows the detection sector, and its rings run faster the
// closer the target is.
#include "game/hunting/TreasureDetector.h"

class SectorDetector : public TreasureDetector {
public:
    static constexpr float kCalmAmplitude = 1.f;
    static constexpr float kAgitatedAmplitude = 8.f;

protected:
    void Start() override;
    void Update() override;
    void ShowEffect() override;
};
