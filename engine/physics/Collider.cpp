#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// Degenerate shapes break Box2D's mass and distance routines.
constexpr float kMinimumHalfSize = 0.0005f;
}  // namespace

void Collider::OnEnable() {
    if (auto* physics = gameObject().GetWorld().GetSubsystem<PhysicsWorld>()) physics->Register(*this);
}

void Collider::OnDisable() {
    if (_physics) _physics->Unregister(*this);
}

void BoxCollider::BuildShape(const b2Vec2& scaledCenter, const b2Vec2& scale) {
    const float halfX = std::max(std::abs(size.x * scale.x) * 0.5f, kMinimumHalfSize);
    const float halfY = std::max(std::abs(size.z * scale.y) * 0.5f, kMinimumHalfSize);
    _shape.SetAsBox(halfX, halfY, scaledCenter, 0);
    _shape.m_radius = 0;  // exact edges for overlaps and rays; solid fixtures get Box2D's skin back
}

void SphereCollider::BuildShape(const b2Vec2& scaledCenter, const b2Vec2& scale) {
    _shape.m_p = scaledCenter;
    _shape.m_radius = std::max(std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.y)), kMinimumHalfSize);
}
