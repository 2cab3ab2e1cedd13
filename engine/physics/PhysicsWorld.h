#pragma once
// Physics on the ground plane (Box2D): world x is Box2D x, world z is Box2D y, y is up and ignored.
//
// Each fixed step: bodies and colliders whose transforms were moved by code are placed where the transforms say,
// Box2D steps the bodies, body placements are written back to the transforms, and trigger callbacks
// (enter, stay, exit) go to every component of the objects on both sides of each overlapping pair in which at
// least one collider is a trigger.
//
// Deactivated objects and disabled colliders take no part in contacts or queries. A pair whose collider stops
// taking part is forgotten without an exit callback (nothing is sent to inactive or destroyed objects, and the
// other side gets nothing either), so a collider that takes part again starts with a fresh enter.
// Queries (ray casts, overlaps) see the placements of the last fixed step, or of registration.
#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

class b2World;
class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.f};
    /// The surface normal at the hit, in the ground plane.
    Vector3 normal{0.f};
    /// Along the ray, from its origin.
    float distance = 0;
};

class PhysicsWorld : public Subsystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    /// Adds the physics world to the world and runs it in every fixed step; picks up colliders and bodies that are
    /// already enabled. Installing twice returns the first one.
    static PhysicsWorld& Install(World& world);
    /// The current world's physics, or nullptr.
    static PhysicsWorld* Get();

    /// One fixed step of Clock::FixedDeltaTime(), then the trigger callbacks.
    void FixedStep();

    // Ray casts treat colliders as upright prisms over their ground shapes: the ray is tested in the ground plane
    // and distances are measured along the ray. A ray that starts inside a shape does not hit it.
    // The layer mask selects objects by the bit 1 << layer.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = ~0u, bool hitTriggers = true) const;
    /// Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       uint32_t layerMask = ~0u, bool hitTriggers = true) const;
    /// Colliders (triggers included) overlapping the circle in the ground plane.
    std::vector<Collider*> OverlapCircle(const Vector3& center, float radius, uint32_t layerMask = ~0u) const;

    /// Pairs whose broad-phase bounds overlap: the pairs each step looks at.
    size_t PairCount() const { return _pairs.size(); }

private:
    friend class Collider;
    friend class Rigidbody;

    enum class TriggerPhase : uint8_t { Enter, Stay, Exit };
    struct TriggerPair {
        uint64_t key;  // the two proxy ids, lower first; pairs are kept sorted by it
        Collider* a;
        Collider* b;
        bool touching = false;
        bool tested = false;
    };
    struct TriggerEvent {
        TriggerPhase phase;
        Handle<Collider> a;
        Handle<Collider> b;
        uint32_t generationA;
        uint32_t generationB;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

    void SyncBodiesFromTransforms();
    void PrepareBodies(float dt);
    void WriteBackBodies();
    void ApplyMass(Rigidbody& body);
    void Resolve(Collider& collider);
    void Sync(Collider& collider);
    void DestroyFixture(Collider& collider);
    void FindNewPairs();
    void UpdatePairs();
    void Dispatch();
    void Deliver(TriggerPhase phase, const Handle<Collider>& self, uint32_t selfGeneration,
                 const Handle<Collider>& other, uint32_t otherGeneration);
    bool TakesPart(const Collider* collider, uint32_t generation) const;
    bool MayPair(const Collider& a, const Collider& b) const;

    template <class Visit>
    void CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                 bool hitTriggers, Visit visit) const;

    World& _world;
    std::unique_ptr<b2World> _b2;
    b2DynamicTree _tree;
    uint64_t _step = 1;
    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;
    std::vector<int32_t> _moved;  // proxies whose fat bounds changed since the last pair search
    std::vector<TriggerPair> _pairs;
    std::vector<TriggerEvent> _events;
};
