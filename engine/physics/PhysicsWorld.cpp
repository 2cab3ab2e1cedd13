#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/GroundPlane.h"
#include "engine/physics/Rigidbody.h"

// How triggers work. Box2D reports no contact between two bodies that are both static or kinematic, and a
// trigger must fire for every overlapping pair whatever moves it. So triggers never enter the Box2D world:
// Box2D only simulates bodies and the solid fixtures that push them. Every collider (trigger or solid) has a
// proxy in one dynamic AABB tree of our own, placed from its transform after the step. Like Box2D's broad
// phase, a pair is looked for only when a proxy's fattened bounds move, and it lives while the fattened
// bounds overlap; each step the exact shapes of a live pair are tested (b2TestOverlap) only when one side
// moved or changed. Static triggers thus cost a transform read per step, and ray casts use the same tree.

using GroundPlane::FromPlane;
using GroundPlane::ToPlane;

namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
constexpr float kMaxRayDistance = 1e6f;
// Above float noise: a child collider whose placement on its body moves more than this gets a new fixture.
constexpr float kPlacementTolerance = 1e-4f;

uint64_t PairKey(int32_t a, int32_t b) {
    const auto low = static_cast<uint32_t>(std::min(a, b));
    const auto high = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(low) << 32) | high;
}

// Clang before 17 deduces no template arguments of an aggregate by itself: hence the deduction guides.
template <class Visit>
struct TreeQuery {
    Visit visit;
    bool QueryCallback(int32 proxy) { return visit(proxy); }
};
template <class Visit>
TreeQuery(Visit) -> TreeQuery<Visit>;

template <class Visit>
struct TreeRay {
    Visit visit;
    float RayCastCallback(const b2RayCastInput& input, int32 proxy) { return visit(input, proxy); }
};
template <class Visit>
TreeRay(Visit) -> TreeRay<Visit>;

bool InMask(const Collider& collider, uint32_t layerMask) {
    const int layer = collider.gameObject().Layer();
    return layer >= 0 && layer < 32 && (layerMask & (1u << layer)) != 0;
}

bool Differs(const b2Transform& a, const b2Transform& b) {
    return std::abs(a.p.x - b.p.x) > kPlacementTolerance || std::abs(a.p.y - b.p.y) > kPlacementTolerance ||
           std::abs(a.q.s - b.q.s) > kPlacementTolerance || std::abs(a.q.c - b.q.c) > kPlacementTolerance;
}

/// The displacement the tree may fatten a moved proxy by. A jump farther than the shape's own size is a placement
/// (an object put where it belongs, a teleport), not a motion that goes on: its proxy is re-inserted tight, or
/// the bounds of a point put in place once would stay stretched along the jump for good.
b2Vec2 Motion(const b2AABB& bounds, const b2Vec2& displacement) {
    const b2Vec2 size = bounds.upperBound - bounds.lowerBound;
    const bool jump = std::abs(displacement.x) > size.x || std::abs(displacement.y) > size.y;
    return jump ? b2Vec2_zero : displacement;
}

struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

/// World placement, read straight from the local values for the many objects without a parent.
Placement WorldPlacement(const Transform& transform) {
    if (!transform.Parent()) return {transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
    return {transform.Position(), transform.Rotation(), transform.LossyScale()};
}

/// A solid fixture: the collider's shape carried into the body's space by its placement on the body.
b2Fixture* MakeFixture(b2Body& body, const b2Shape& shape, const b2Transform& relative) {
    b2FixtureDef def;
    def.density = 0;  // the body's mass is set from its Rigidbody
    def.friction = 0;  // slide along walls
    if (shape.GetType() == b2Shape::e_circle) {
        b2CircleShape circle = static_cast<const b2CircleShape&>(shape);
        circle.m_p = b2Mul(relative, circle.m_p);
        def.shape = &circle;
        return body.CreateFixture(&def);
    }
    b2PolygonShape polygon = static_cast<const b2PolygonShape&>(shape);
    for (int32 i = 0; i < polygon.m_count; ++i) {
        polygon.m_vertices[i] = b2Mul(relative, polygon.m_vertices[i]);
        polygon.m_normals[i] = b2Mul(relative.q, polygon.m_normals[i]);
    }
    polygon.m_centroid = b2Mul(relative, polygon.m_centroid);
    polygon.m_radius = b2_polygonRadius;
    def.shape = &polygon;
    return body.CreateFixture(&def);
}

}  // namespace

// ---------------------------------------------------------------- set-up

PhysicsWorld::PhysicsWorld(World& world) : _world(world), _b2(std::make_unique<b2World>(b2Vec2(0, 0))) {}

// A world removes its objects before its subsystems, so nothing is registered any more by now.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Install(World& world) {
    if (auto* existing = world.GetSubsystem<PhysicsWorld>()) return *existing;
    PhysicsWorld& physics = world.AddSubsystem<PhysicsWorld>(world);
    world.AddHook(FrameStage::FixedStep, [&physics] { physics.FixedStep(); });
    for (Rigidbody* body : world.FindObjectsOfType<Rigidbody>()) {
        if (body->IsActiveAndEnabled()) physics.Register(*body);
    }
    for (Collider* collider : world.FindObjectsOfType<Collider>()) {
        if (collider->IsActiveAndEnabled()) physics.Register(*collider);
    }
    return physics;
}

PhysicsWorld* PhysicsWorld::Get() {
    return World::HasCurrent() ? World::Current().GetSubsystem<PhysicsWorld>() : nullptr;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider& collider) {
    if (collider._physics) return;
    collider._physics = this;
    collider._transform = &collider.transform();
    collider._index = _colliders.size();
    _colliders.push_back(&collider);
    ++collider._generation;
    collider._body = nullptr;
    collider._needsRebuild = true;
    // Placed at once, so queries see it before the next step.
    Resolve(collider);
    Sync(collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    std::erase_if(_pairs, [&](const TriggerPair& pair) { return pair.a == &collider || pair.b == &collider; });
    if (collider._proxy >= 0) {
        std::erase(_moved, collider._proxy);
        _tree.DestroyProxy(collider._proxy);
        collider._proxy = -1;
    }
    DestroyFixture(collider);
    Collider* last = _colliders.back();
    _colliders[collider._index] = last;
    last->_index = collider._index;
    _colliders.pop_back();
    collider._physics = nullptr;
    collider._body = nullptr;
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body._physics) return;
    body._physics = this;
    body._index = _bodies.size();
    _bodies.push_back(&body);

    Transform& transform = body.transform();
    b2BodyDef def;
    def.type = body.isKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = ToPlane(transform.Position());
    def.angle = GroundPlane::Angle(transform.Rotation());
    def.linearVelocity = body._velocity;
    def.linearDamping = body.linearDrag;
    def.fixedRotation = body.fixedRotation;
    body._body = _b2->CreateBody(&def);
    body._velocity.SetZero();
    body._appliedKinematic = body.isKinematic;
    body._appliedFixedRotation = body.fixedRotation;
    body._appliedDrag = body.linearDrag;
    body._positionSeen = transform.Position();
    body._rotationSeen = transform.Rotation();
    body._bodyPositionSeen = def.position;
    body._bodyAngleSeen = def.angle;
    ApplyMass(body);
    // Colliders below it move with it from the next step on.
    for (Collider* collider : body.gameObject().GetComponentsInChildren<Collider>()) {
        if (collider->_physics == this) collider->_needsResolve = true;
    }
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    // Destroying the Box2D body takes its fixtures with it; the colliders look for a body again next step.
    for (Collider* collider : _colliders) {
        if (collider->_body != &body) continue;
        collider->_body = nullptr;
        collider->_fixture = nullptr;
        collider->_needsResolve = true;
    }
    _b2->DestroyBody(body._body);
    body._body = nullptr;
    body._hasMoveTarget = false;
    Rigidbody* last = _bodies.back();
    _bodies[body._index] = last;
    last->_index = body._index;
    _bodies.pop_back();
    body._physics = nullptr;
}

// ---------------------------------------------------------------- the fixed step

void PhysicsWorld::FixedStep() {
    const float dt = _world.time().fixedDeltaTime;
    ++_step;
    SyncBodiesFromTransforms();
    // Static colliders are placed before the step; colliders on bodies after it, where their bodies went.
    for (Collider* collider : _colliders) {
        Transform& transform = *collider->_transform;
        Transform* parent = transform.Parent();
        if (collider->_needsResolve || parent != collider->_parentSeen ||
            (parent ? &transform.Root() : &transform) != collider->_rootSeen) {
            Resolve(*collider);
        }
        if (!collider->_body || collider->_needsRebuild) Sync(*collider);
    }
    PrepareBodies(dt);
    _b2->Step(dt, kVelocityIterations, kPositionIterations);
    WriteBackBodies();
    for (Collider* collider : _colliders) {
        if (collider->_body) Sync(*collider);
    }
    FindNewPairs();
    UpdatePairs();
    Dispatch();
}

void PhysicsWorld::SyncBodiesFromTransforms() {
    for (Rigidbody* rigidbody : _bodies) {
        b2Body& body = *rigidbody->_body;
        if (rigidbody->isKinematic != rigidbody->_appliedKinematic) {
            body.SetType(rigidbody->isKinematic ? b2_kinematicBody : b2_dynamicBody);
            rigidbody->_appliedKinematic = rigidbody->isKinematic;
            rigidbody->_massDirty = true;
        }
        if (rigidbody->fixedRotation != rigidbody->_appliedFixedRotation) {
            body.SetFixedRotation(rigidbody->fixedRotation);
            rigidbody->_appliedFixedRotation = rigidbody->fixedRotation;
            rigidbody->_massDirty = true;
        }
        if (rigidbody->linearDrag != rigidbody->_appliedDrag) {
            body.SetLinearDamping(rigidbody->linearDrag);
            rigidbody->_appliedDrag = rigidbody->linearDrag;
        }
        if (rigidbody->mass != rigidbody->_appliedMass) rigidbody->_massDirty = true;

        // A transform moved by code (or by a moving parent) teleports the body.
        const Placement placement = WorldPlacement(rigidbody->transform());
        const Vector3& position = placement.position;
        const Quaternion& rotation = placement.rotation;
        if (position.x != rigidbody->_positionSeen.x || position.z != rigidbody->_positionSeen.z ||
            rotation != rigidbody->_rotationSeen) {
            body.SetTransform(ToPlane(position), GroundPlane::Angle(rotation));
            body.SetAwake(true);
            rigidbody->_bodyPositionSeen = body.GetPosition();
            rigidbody->_bodyAngleSeen = body.GetAngle();
        }
        rigidbody->_positionSeen = position;
        rigidbody->_rotationSeen = rotation;
    }
}

void PhysicsWorld::PrepareBodies(float dt) {
    for (Rigidbody* rigidbody : _bodies) {
        if (rigidbody->_massDirty) ApplyMass(*rigidbody);
        if (!rigidbody->_hasMoveTarget) continue;
        b2Body& body = *rigidbody->_body;
        // Travel to the target within this step; damping would shorten the trip, so it is made up for.
        b2Vec2 velocity = (1.f / dt) * (ToPlane(rigidbody->_moveTarget) - body.GetPosition());
        if (body.GetType() == b2_dynamicBody) velocity *= 1.f + dt * body.GetLinearDamping();
        rigidbody->_velocityBeforeMove = body.GetLinearVelocity();
        body.SetLinearVelocity(velocity);
        body.SetAwake(true);
    }
}

void PhysicsWorld::WriteBackBodies() {
    for (Rigidbody* rigidbody : _bodies) {
        b2Body& body = *rigidbody->_body;
        const bool moveEnds = std::exchange(rigidbody->_hasMoveTarget, false);
        if (moveEnds) body.SetLinearVelocity(rigidbody->_velocityBeforeMove);
        const b2Vec2 position = body.GetPosition();
        const float angle = body.GetAngle();
        if (!moveEnds && position == rigidbody->_bodyPositionSeen && angle == rigidbody->_bodyAngleSeen) continue;

        Transform& transform = rigidbody->transform();
        const float y = moveEnds ? rigidbody->_moveTarget.y : rigidbody->_positionSeen.y;
        transform.SetPosition(FromPlane(position, y));
        if (!rigidbody->fixedRotation && angle != rigidbody->_bodyAngleSeen) {
            const Quaternion rotation = transform.Rotation();
            const float turn = angle - GroundPlane::Angle(rotation);
            transform.SetRotation(Math::AngleAxis(-turn * Math::Rad2Deg, Math::Up) * rotation);
        }
        // Read back what the transform holds, so that float round-off is not taken for a teleport.
        rigidbody->_positionSeen = transform.Position();
        rigidbody->_rotationSeen = transform.Rotation();
        rigidbody->_bodyPositionSeen = position;
        rigidbody->_bodyAngleSeen = angle;
    }
}

void PhysicsWorld::ApplyMass(Rigidbody& rigidbody) {
    rigidbody._massDirty = false;
    rigidbody._appliedMass = rigidbody.mass;
    b2Body& body = *rigidbody._body;
    if (body.GetType() != b2_dynamicBody) return;
    // Inertia from the solid shapes at uniform density; a body without any turns like a disc of diameter 1.
    const float mass = rigidbody.EffectiveMass();
    float area = 0;
    float inertia = 0;
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2MassData unit;
        fixture->GetShape()->ComputeMass(&unit, 1.f);
        area += unit.mass;
        inertia += unit.I;
    }
    b2MassData data;
    data.mass = mass;
    data.center.SetZero();
    data.I = area > b2_epsilon ? inertia * mass / area : 0.125f * mass;
    body.SetMassData(&data);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Resolve(Collider& collider) {
    collider._needsResolve = false;
    Transform& transform = *collider._transform;
    collider._parentSeen = transform.Parent();
    collider._rootSeen = &transform.Root();
    Rigidbody* owner = nullptr;
    for (Transform* level = &transform; level && !owner; level = level->Parent()) {
        for (const auto& component : level->gameObject().Components()) {
            auto* rigidbody = dynamic_cast<Rigidbody*>(component.get());
            if (rigidbody && rigidbody->_physics == this) {
                owner = rigidbody;
                break;
            }
        }
    }
    if (owner == collider._body && (collider.isTrigger || collider._fixture)) return;
    DestroyFixture(collider);
    collider._body = owner;
    collider._needsRebuild = true;
}

void PhysicsWorld::Sync(Collider& collider) {
    const bool shapeEdited = collider._needsRebuild || collider.center != collider._centerBuilt ||
                             collider.Extent() != collider._extentBuilt || collider.isTrigger != collider._triggerBuilt;
    // Most colliders never move: their placement is read again only when their transform chain changed.
    const uint64_t stamp = collider._transform->WorldChangeStamp();
    if (!shapeEdited && stamp == collider._stampSeen) return;
    collider._stampSeen = stamp;
    const Placement placement = WorldPlacement(*collider._transform);
    const Vector3& position = placement.position;
    const Quaternion& rotation = placement.rotation;
    const Vector3& scale = placement.scale;
    const bool shapeChanged = shapeEdited || scale != collider._scaleSeen;
    if (!shapeChanged && position.x == collider._positionSeen.x && position.z == collider._positionSeen.z &&
        rotation == collider._rotationSeen) {
        return;
    }
    collider._needsRebuild = false;
    collider._changedStep = _step;
    collider._positionSeen = position;
    collider._rotationSeen = rotation;
    const b2Vec2 previous = collider._placement.p;
    collider._placement = GroundPlane::ToPlane(position, rotation);
    if (shapeChanged) {
        collider.BuildShape(b2Vec2(collider.center.x * scale.x, collider.center.z * scale.z), b2Vec2(scale.x, scale.z));
        collider._scaleSeen = scale;
        collider._centerBuilt = collider.center;
        collider._extentBuilt = collider.Extent();
        collider._triggerBuilt = collider.isTrigger;
    }

    b2AABB bounds;
    collider.Shape().ComputeAABB(&bounds, collider._placement, 0);
    if (collider._proxy < 0) {
        collider._proxy = _tree.CreateProxy(bounds, &collider);
        _moved.push_back(collider._proxy);
    } else if (_tree.MoveProxy(collider._proxy, bounds, Motion(bounds, collider._placement.p - previous)) ||
               shapeChanged) {
        _moved.push_back(collider._proxy);
    }

    if (collider.isTrigger) {
        DestroyFixture(collider);
    } else if (!collider._body) {
        if (shapeChanged || !collider._staticBody) {
            DestroyFixture(collider);
            b2BodyDef def;
            def.position = collider._placement.p;
            def.angle = collider._placement.q.GetAngle();
            collider._staticBody = _b2->CreateBody(&def);
            b2Transform identity;
            identity.SetIdentity();
            collider._fixture = MakeFixture(*collider._staticBody, collider.Shape(), identity);
        } else {
            collider._staticBody->SetTransform(collider._placement.p, collider._placement.q.GetAngle());
        }
    } else {
        b2Body& body = *collider._body->_body;
        const b2Transform relative = b2MulT(body.GetTransform(), collider._placement);
        if (shapeChanged || !collider._fixture || Differs(relative, collider._relative)) {
            DestroyFixture(collider);
            collider._relative = relative;
            collider._fixture = MakeFixture(body, collider.Shape(), relative);
            collider._body->_massDirty = true;
        }
    }
}

void PhysicsWorld::DestroyFixture(Collider& collider) {
    if (collider._staticBody) {
        _b2->DestroyBody(collider._staticBody);
        collider._staticBody = nullptr;
    } else if (collider._fixture) {
        collider._fixture->GetBody()->DestroyFixture(collider._fixture);
        if (collider._body) collider._body->_massDirty = true;
    }
    collider._fixture = nullptr;
}

// ---------------------------------------------------------------- trigger pairs

bool PhysicsWorld::MayPair(const Collider& a, const Collider& b) const {
    if (!a.isTrigger && !b.isTrigger) return false;
    if (&a.gameObject() == &b.gameObject()) return false;
    return !a._body || a._body != b._body;
}

void PhysicsWorld::FindNewPairs() {
    for (const int32_t proxy : _moved) {
        Collider& self = *static_cast<Collider*>(_tree.GetUserData(proxy));
        TreeQuery query{[&](int32 otherProxy) {
            Collider& other = *static_cast<Collider*>(_tree.GetUserData(otherProxy));
            if (otherProxy == proxy || !MayPair(self, other)) return true;
            const uint64_t key = PairKey(proxy, otherProxy);
            const auto at = std::lower_bound(_pairs.begin(), _pairs.end(), key,
                                             [](const TriggerPair& pair, uint64_t k) { return pair.key < k; });
            if (at == _pairs.end() || at->key != key) {
                const bool selfFirst = proxy < otherProxy;
                _pairs.insert(at, TriggerPair{key, selfFirst ? &self : &other, selfFirst ? &other : &self});
            }
            return true;
        }};
        _tree.Query(&query, _tree.GetFatAABB(proxy));
    }
    _moved.clear();
}

void PhysicsWorld::UpdatePairs() {
    size_t kept = 0;
    for (TriggerPair pair : _pairs) {
        Collider& a = *pair.a;
        Collider& b = *pair.b;
        const bool alive = MayPair(a, b) && b2TestOverlap(_tree.GetFatAABB(a._proxy), _tree.GetFatAABB(b._proxy));
        bool touching = false;
        if (alive) {
            const bool changed = a._changedStep == _step || b._changedStep == _step;
            touching = pair.tested && !changed
                           ? pair.touching
                           : b2TestOverlap(&a.Shape(), 0, &b.Shape(), 0, a._placement, b._placement);
        }
        if (touching || pair.touching) {
            const TriggerPhase phase = !touching ? TriggerPhase::Exit
                                       : pair.touching ? TriggerPhase::Stay
                                                       : TriggerPhase::Enter;
            _events.push_back({phase, &a, &b, a._generation, b._generation});
        }
        pair.touching = touching;
        pair.tested = true;
        if (alive) _pairs[kept++] = pair;
    }
    _pairs.resize(kept);
}

bool PhysicsWorld::TakesPart(const Collider* collider, uint32_t generation) const {
    return collider && collider->_physics == this && collider->_generation == generation;
}

void PhysicsWorld::Dispatch() {
    // Callbacks may destroy objects, toggle colliders or load scenes: every call re-checks both sides.
    for (const TriggerEvent& event : _events) {
        Deliver(event.phase, event.a, event.generationA, event.b, event.generationB);
        Deliver(event.phase, event.b, event.generationB, event.a, event.generationA);
    }
    _events.clear();
}

void PhysicsWorld::Deliver(TriggerPhase phase, const Handle<Collider>& self, uint32_t selfGeneration,
                           const Handle<Collider>& other, uint32_t otherGeneration) {
    Collider* collider = self.Get();
    if (!TakesPart(collider, selfGeneration)) return;
    // The collider's own object, and the object of the body it moves with.
    GameObject& own = collider->gameObject();
    Rigidbody* body = collider->_body;
    const Handle<GameObject> receivers[2] = {&own, body && &body->gameObject() != &own ? &body->gameObject() : nullptr};
    for (const Handle<GameObject>& receiver : receivers) {
        for (size_t i = 0;; ++i) {
            if (!TakesPart(self.Get(), selfGeneration) || !TakesPart(other.Get(), otherGeneration)) return;
            GameObject* object = receiver.Get();
            if (!object || !object->ActiveInHierarchy() || object->IsDestroyPending()) break;
            if (i >= object->Components().size()) break;
            Component& component = *object->Components()[i];
            Collider& with = *other.Get();
            switch (phase) {
            case TriggerPhase::Enter: component.OnTriggerEnter(with); break;
            case TriggerPhase::Stay: component.OnTriggerStay(with); break;
            case TriggerPhase::Exit: component.OnTriggerExit(with); break;
            }
        }
    }
}

// ---------------------------------------------------------------- queries

template <class Visit>
void PhysicsWorld::CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                           bool hitTriggers, Visit visit) const {
    const float length = Math::Magnitude(direction);
    const b2Vec2 planar = ToPlane(direction);
    const float planarLength = planar.Length();
    if (!(length > 0) || planarLength < 1e-6f * length) return;
    // Ground-plane distance covered per unit of distance along the ray.
    const float slope = planarLength / length;
    const float reach = std::min(maxDistance, kMaxRayDistance) * slope;
    if (!(reach > 0)) return;
    b2RayCastInput input;
    input.p1 = ToPlane(origin);
    input.p2 = input.p1 + (reach / planarLength) * planar;
    input.maxFraction = 1;
    const Vector3 unit = direction / length;
    TreeRay ray{[&](const b2RayCastInput& clipped, int32 proxy) {
        auto* collider = static_cast<Collider*>(_tree.GetUserData(proxy));
        if ((collider->isTrigger && !hitTriggers) || !InMask(*collider, layerMask)) return clipped.maxFraction;
        b2RayCastOutput output;
        if (!collider->Shape().RayCast(&output, clipped, collider->_placement, 0)) return clipped.maxFraction;
        RaycastHit hit;
        hit.collider = collider;
        hit.distance = output.fraction * reach / slope;
        hit.point = origin + unit * hit.distance;
        hit.normal = FromPlane(output.normal);
        return visit(hit, output.fraction, clipped.maxFraction);
    }};
    _tree.RayCast(&ray, input);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, bool hitTriggers) const {
    bool found = false;
    // Returning the hit's fraction clips the ray there, so every later hit is nearer.
    CastRay(origin, direction, maxDistance, layerMask, hitTriggers,
            [&](const RaycastHit& candidate, float fraction, float) {
                hit = candidate;
                found = true;
                return fraction;
            });
    return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask, bool hitTriggers) const {
    std::vector<RaycastHit> hits;
    CastRay(origin, direction, maxDistance, layerMask, hitTriggers,
            [&](const RaycastHit& hit, float, float maxFraction) {
                hits.push_back(hit);
                return maxFraction;
            });
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapCircle(const Vector3& center, float radius, uint32_t layerMask) const {
    std::vector<Collider*> found;
    b2CircleShape circle;
    circle.m_p = ToPlane(center);
    circle.m_radius = std::max(radius, 0.f);
    b2Transform identity;
    identity.SetIdentity();
    b2AABB bounds;
    circle.ComputeAABB(&bounds, identity, 0);
    TreeQuery query{[&](int32 proxy) {
        auto* collider = static_cast<Collider*>(_tree.GetUserData(proxy));
        if (InMask(*collider, layerMask) &&
            b2TestOverlap(&circle, 0, &collider->Shape(), 0, identity, collider->_placement)) {
            found.push_back(collider);
        }
        return true;
    }};
    _tree.Query(&query, bounds);
    return found;
}
