#pragma once
// A body simulated in the ground plane. Colliders on its object and its children move with it.
// Its object's transform follows the body after each fixed step; moving the transform from code teleports it.
#include <box2d/b2_math.h>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class b2Body;
class PhysicsWorld;

enum class ForceMode {
    Force,          // continuous, mass-dependent: applied over the next fixed step
    Impulse,        // instantaneous, mass-dependent
    VelocityChange  // instantaneous, ignores mass
};

class Rigidbody : public Component {
public:
    float mass = 1;
    /// Linear damping: each fixed step the velocity is divided by (1 + dt * linearDrag).
    float linearDrag = 0;
    /// Contacts never turn the body.
    bool fixedRotation = false;
    /// Moved only by code (velocity, MovePosition, transform); forces are ignored.
    bool isKinematic = false;

    /// Ground-plane velocity (y is always 0).
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Sweeps the body to the position over the next fixed step, colliding on the way.
    void MovePosition(const Vector3& position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    /// The mass Box2D and the impulses use: never zero.
    float EffectiveMass() const;

    // Run-time state kept by the physics world.
    PhysicsWorld* _physics = nullptr;
    b2Body* _body = nullptr;
    size_t _index = 0;
    b2Vec2 _velocity{0, 0};  // held while there is no Box2D body; handed over when it is made
    bool _hasMoveTarget = false;
    Vector3 _moveTarget{0.f};
    b2Vec2 _velocityBeforeMove{0, 0};
    bool _massDirty = true;
    float _appliedMass = 0;
    float _appliedDrag = 0;
    bool _appliedFixedRotation = false;
    bool _appliedKinematic = false;
    Vector3 _positionSeen{0.f};  // the transform as the body last left it
    Quaternion _rotationSeen{1, 0, 0, 0};
    b2Vec2 _bodyPositionSeen{0, 0};
    float _bodyAngleSeen = 0;
};
