/*
 * Animates the arrow in two independent ways. Update spins and bobs the model every frame, shown
 * or not, while showing and hiding touch only the scale of arrow and ring. Start records the
 * authored position and sizes that both build on, so it has to run before the first scale change.
 */
#include "game/hunting/TargetPointer.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Clock.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace {
/// Spread of the starting bob phases, so that arrows do not bob in step.
constexpr float kPhaseSpread = 1000.f;
/// The arrow model hangs tip down.
constexpr float kArrowPitch = -90.f;
}  // namespace

void TargetPointer::Start() {
    _transform = &transform();
    if (arrowMesh) {
        _arrowLocalPos = arrowMesh->LocalPosition();
        _arrowLocalScale = arrowMesh->LocalScale();
    }
    if (groundRing) _ringLocalScale = groundRing->LocalScale();
    _time = Random::Value() * kPhaseSpread;
}

void TargetPointer::ShowArrow() {
    if (_isArrowActive) return;
    _isArrowActive = true;
    // OutBack overshoots the full size a little before settling; InBack in HideArrow mirrors it.
    ScaleTo(1.f, Ease::OutBack);
}

void TargetPointer::HideArrow() {
    if (!_isArrowActive) return;
    _isArrowActive = false;
    ScaleTo(0.f, Ease::InBack);
}

void TargetPointer::PutAway() {
    // There is no early return here, so this also cuts short a shrink that HideArrow has already
    // begun.
    _isArrowActive = false;
    SetScale(0.f);
}

void TargetPointer::ScaleTo(float fraction, Ease ease) {
    if (arrowMesh) {
        // An earlier tween is ended first, or two would write the same scale when the arrow is
        // shown and hidden within 0.2 s.
        Tween::Kill(*arrowMesh);
        Tween::Scale(*arrowMesh, _arrowLocalScale * fraction, kScaleSeconds).SetEase(ease);
    }
    if (groundRing) {
        Tween::Kill(*groundRing);
        Tween::Scale(*groundRing, _ringLocalScale * fraction, kScaleSeconds).SetEase(ease);
    }
}

void TargetPointer::SetScale(float fraction) {
    if (arrowMesh) {
        Tween::Kill(*arrowMesh);
        arrowMesh->SetLocalScale(_arrowLocalScale * fraction);
    }
    if (groundRing) {
        Tween::Kill(*groundRing);
        groundRing->SetLocalScale(_ringLocalScale * fraction);
    }
}

void TargetPointer::Update() {
    if (!arrowMesh) return;
    const float dt = Clock::DeltaTime();
    const float yaw = arrowMesh->LocalEulerAngles().y;
    arrowMesh->SetLocalEulerAngles({kArrowPitch, yaw + kSpinSpeed * dt, 0.f});
    _time += dt * SinSpeed;
    // The offset is added to the recorded height, not the current one, so the bob cannot drift;
    // one cycle takes 2π / 5, about 1.26 s.
    arrowMesh->SetLocalPosition({_arrowLocalPos.x, _arrowLocalPos.y + std::sin(_time) * SinPower, _arrowLocalPos.z});
}
