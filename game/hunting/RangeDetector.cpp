#include "game/hunting/RangeDetector.h"

namespace {
constexpr float kCalmAmplitude = 1.f;
constexpr float kAmplitudeRise = 7.f;
}  // namespace

void RangeDetector::Start() {
    if (MeshRenderer* cone = mesh.Get()) _material = cone->MaterialInstance();
}

void RangeDetector::Update() {
    Detecting();
    ShowEffect();
}

void RangeDetector::ShowEffect() {
    MeshRenderer* cone = mesh.Get();
    if (!cone || !_material) return;
    // 0 with no target, 1 with the target underfoot; a reach of zero has nothing to measure by.
    const float t = detectionDistance > 0.f ? 1.f - _distance / detectionDistance : 0.f;
    cone->material = _material;
    _material->SetFloat("_Amplitude", t * kAmplitudeRise + kCalmAmplitude);
    _material->SetColor("_Color", gradient.Evaluate(t));
}
