/*
 * Moves the object in a straight line towards _target and, once close, reverses _direction and
 * sets the next target from where it stands. Start() must read the facing before SetTarget() uses
 * it; after that the rotation only follows the heading and does not steer.
 */
#include "game/population/Swimmer.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/population/AIManager.h"

void Swimmer::Start() {
    _transform = &transform();
    _direction = _transform->Forward();
    SetTarget();
    SetTexture();
}

void Swimmer::Update() { Swimming(); }

void Swimmer::SetTarget() { _target = _transform->Position() + _direction * distance; }

void Swimmer::SetTexture() {
    if (const AIManager* manager = AIManager::Instance()) manager->Dress(gameObject(), true);
}

void Swimmer::Swimming() {
    if (!_transform) return;
    const float deltaTime = gameObject().GetWorld().time().deltaTime;
    const Vector3 position = _transform->Position();
    const Vector3 toTarget = _target - position;
    const float left = Math::Magnitude(toTarget);
    const float step = speed * deltaTime;
    // Lands on the target when the step would pass it, which also avoids dividing by zero.
    const Vector3 moved = left <= step || left <= 0.f ? _target : position + toTarget * (step / left);
    _transform->SetPosition(moved);
    if (Math::Magnitude(_target - moved) <= kTurnDistance) {
        _direction = -_direction;
        SetTarget();
    }
    const Vector3 heading = _target - _transform->Position();
    if (Math::SqrMagnitude(heading) <= 0.f) return;
    const Quaternion look = Math::LookRotation(heading, Vector3{0.f, 1.f, 0.f});
    // Clamped so that a long frame cannot turn past the heading; speed 1 at 0.02 s gives 0.04 of
    // the remaining turn.
    const float factor = std::clamp(2.f * speed * deltaTime, 0.f, 1.f);
    _transform->SetRotation(Math::Slerp(_transform->Rotation(), look, factor));
}
