/*
 * Passes velocity, forces and moves to a Box2D body while there is one, and handles them itself
 * while there is not. Without a body, velocity waits in _velocity and a move writes the transform
 * directly, so callers need not know which state they are in. Enabling registers the component
 * with its world's physics, if the world has any.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/b2_body.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/GroundPlane.h"
#include "engine/physics/PhysicsWorld.h"

using GroundPlane::FromPlane;
using GroundPlane::ToPlane;

void Rigidbody::OnEnable() {
    if (auto* physics = gameObject().GetWorld().GetSubsystem<PhysicsWorld>()) physics->Register(*this);
}

void Rigidbody::OnDisable() {
    if (_physics) _physics->Unregister(*this);
}

// A mass of 0 or below becomes 0.0001, which keeps the divisions in AddForce finite.
float Rigidbody::EffectiveMass() const { return std::max(mass, 1e-4f); }

Vector3 Rigidbody::Velocity() const { return FromPlane(_body ? _body->GetLinearVelocity() : _velocity); }

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (_body) {
        _body->SetLinearVelocity(ToPlane(velocity));
    } else {
        _velocity = ToPlane(velocity);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    const b2Vec2 planar = ToPlane(force);
    if (mode == ForceMode::Force && _body) {
        _body->ApplyForceToCenter(planar, true);
        return;
    }
    // Without a Box2D body yet, a force counts as one fixed step of it.
    const float scale = mode == ForceMode::VelocityChange ? 1.f
                        : mode == ForceMode::Impulse      ? 1.f / EffectiveMass()
                                                          : Clock::FixedDeltaTime() / EffectiveMass();
    // An Impulse of 6 on mass 2 adds 3 to the velocity; a VelocityChange of 6 adds 6.
    SetVelocity(Velocity() + FromPlane(scale * planar));
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!_body) {
        transform().SetPosition(position);
        return;
    }
    // Nothing moves yet: the target is stored, and a later call replaces it.
    _hasMoveTarget = true;
    _moveTarget = position;
}
