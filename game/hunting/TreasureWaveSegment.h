#pragma once
// The ring around a caught treasure point: the closer the detector, the more opaque the colour its next fade
// starts from.
#include "game/hunting/WaveSegment.h"

class TreasureWaveSegment : public WaveSegment {
public:
    /// Distance from the detector at which the ring starts from full transparency.
    static constexpr float kFadeDistance = 10.f;

    void StartAnimation(float duration) override;
    void ResetSegment() override;
    bool IsAnimating() const { return _isActive; }

protected:
    void Update() override;

private:
    bool _isActive = false;
};
