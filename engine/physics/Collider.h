#pragma once
// Shapes in the ground plane. A collider moves with the nearest Rigidbody on its object or a parent; with none
// it is static. Its tag and layer are its object's. The object's turn about y turns the shape; the object's world
// scale (x, z) scales it.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class b2Body;
class b2Fixture;
class PhysicsWorld;
class Rigidbody;
class Transform;

class Collider : public Component {
public:
    /// Overlaps are reported through the trigger callbacks and never push anything.
    bool isTrigger = false;
    /// Offset of the shape in the object's local space (x, z used).
    Vector3 center{0.f};

    /// The body this collider moves with, or nullptr when it is static.
    Rigidbody* AttachedRigidbody() const { return _body; }

protected:
    Collider() = default;

    void OnEnable() override;
    void OnDisable() override;

    /// Size parameters of the shape, compared each step to notice edits.
    virtual Vector2 Extent() const = 0;
    /// Builds the shape in the object's ground-plane space from the scaled center and the world scale.
    virtual void BuildShape(const b2Vec2& scaledCenter, const b2Vec2& scale) = 0;
    virtual const b2Shape& Shape() const = 0;

private:
    friend class PhysicsWorld;

    // Run-time state kept by the physics world; what every step reads comes first.
    Transform* _transform = nullptr;
    Rigidbody* _body = nullptr;
    Transform* _parentSeen = nullptr;
    Transform* _rootSeen = nullptr;
    uint64_t _stampSeen = 0;        // the transform's world change stamp at the last placement
    Vector3 _positionSeen{0.f};
    Quaternion _rotationSeen{1, 0, 0, 0};
    Vector3 _scaleSeen{1.f};
    Vector3 _centerBuilt{0.f};
    Vector2 _extentBuilt{0.f};
    bool _triggerBuilt = false;
    bool _needsResolve = true;      // the owning body must be looked up again
    bool _needsRebuild = true;      // shape, proxy and fixture must be rebuilt
    PhysicsWorld* _physics = nullptr;
    b2Body* _staticBody = nullptr;  // a solid collider without a Rigidbody sits on its own static body
    b2Fixture* _fixture = nullptr;  // solid colliders only: triggers never reach the Box2D world
    int32_t _proxy = -1;            // in the physics world's overlap tree
    size_t _index = 0;              // in the physics world's collider list
    uint32_t _generation = 0;       // counts registrations, so stale trigger events are recognised
    uint64_t _changedStep = 0;      // the step in which placement or shape last changed
    b2Transform _placement;  // world placement in the ground plane
    b2Transform _relative;   // placement relative to the body when the fixture was made
};

/// A rectangle of size.x by size.z.
class BoxCollider : public Collider {
public:
    Vector3 size{1.f};

protected:
    Vector2 Extent() const override { return {size.x, size.z}; }
    void BuildShape(const b2Vec2& scaledCenter, const b2Vec2& scale) override;
    const b2Shape& Shape() const override { return _shape; }

private:
    b2PolygonShape _shape;
};

/// A circle; a non-uniform scale takes the larger of x and z.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    Vector2 Extent() const override { return {radius, radius}; }
    void BuildShape(const b2Vec2& scaledCenter, const b2Vec2& scale) override;
    const b2Shape& Shape() const override { return _shape; }

private:
    b2CircleShape _shape;
};
