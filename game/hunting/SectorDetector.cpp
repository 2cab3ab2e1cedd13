/*
 * Runs the inherited target search, then turns the resulting distance into the cone material's
 * amplitude.
 */
#include "game/hunting/SectorDetector.h"

void SectorDetector::Start() {
    if (MeshRenderer* cone = mesh.Get()) _material = cone->MaterialInstance();
}

void SectorDetector::Update() {
    Detecting();
    ShowEffect();
}

void SectorDetector::ShowEffect() {
    if (!_material) return;
    // 0 with no target, 1 with the target underfoot.
    const float closeness = detectionDistance > 0 ? 1.f - _distance / detectionDistance : 0.f;
    // At half the reach, closeness is 0.5 and the amplitude 4.5.
    _material->SetFloat("_Amplitude", Math::Lerp(kCalmAmplitude, kAgitatedAmplitude, closeness));
}
