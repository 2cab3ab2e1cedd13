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
    _time = Random::Value() * kPhaseSpread;
}

void TargetPointer::ShowArrow() {
    if (_isArrowActive) return;
    _isArrowActive = true;
    if (!arrowMesh) return;
    Tween::Kill(*arrowMesh);
    Tween::Scale(*arrowMesh, _arrowLocalScale, kScaleSeconds).SetEase(Ease::OutBack);
}

void TargetPointer::HideArrow() {
    if (!_isArrowActive) return;
    _isArrowActive = false;
    if (!arrowMesh) return;
    Tween::Kill(*arrowMesh);
    Tween::Scale(*arrowMesh, Vector3{0.f}, kScaleSeconds).SetEase(Ease::InBack);
}

void TargetPointer::PutAway() {
    _isArrowActive = false;
    if (!arrowMesh) return;
    Tween::Kill(*arrowMesh);
    arrowMesh->SetLocalScale(Vector3{0.f});
}

void TargetPointer::Update() {
    if (!arrowMesh) return;
    const float dt = Clock::DeltaTime();
    const float yaw = arrowMesh->LocalEulerAngles().y;
    arrowMesh->SetLocalEulerAngles({kArrowPitch, yaw + kSpinSpeed * dt, 0.f});
    _time += dt * SinSpeed;
    arrowMesh->SetLocalPosition({_arrowLocalPos.x, _arrowLocalPos.y + std::sin(_time) * SinPower, _arrowLocalPos.z});
}
