#include "game/hunting/TreasureWaveSegment.h"

#include "game/hunting/TreasureDetector.h"

void TreasureWaveSegment::Update() {
    if (!_isActive) return;
    // Farther than kFadeDistance the alpha goes negative: the ring then stays invisible.
    if (const TreasureDetector* detector = TreasureDetector::Instance()) {
        _baseColor.a = 1.f - detector->Distance() / kFadeDistance;
    }
}

void TreasureWaveSegment::StartAnimation(float duration) {
    WaveSegment::StartAnimation(duration);
    _isActive = true;
}

void TreasureWaveSegment::ResetSegment() {
    WaveSegment::ResetSegment();
    _isActive = false;
}
