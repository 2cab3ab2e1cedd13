/*
 * Keeps a beach visitor in an endless cycle: draw an activity, walk to its spot, pose there, wait,
 * give back any sunbed point and draw again. GetRandomDestination() opens each round and
 * WalkToPoint() sets the destination and clears the timers; Update() then tests for arrival and
 * starts OnDestinationReached(), which closes the round. _type and _target carry the choice from
 * the draw to the pose and the release. InitAgent() must run first, since it fills _transform and
 * the handles.
 */
#include "game/population/AIMovement.h"

#include <memory>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tween.h"
#include "game/hunting/SpawnZone.h"
#include "game/hunting/SpawnZoneManager.h"
#include "game/population/AIAnimationController.h"
#include "game/population/AIManager.h"

float AIMovement::Speed() const {
    const NavMeshAgent* agent = _agent.Get();
    return agent ? Math::Magnitude(agent->Velocity()) : 0.f;
}

bool AIMovement::IsMove() const {
    const NavMeshAgent* agent = _agent.Get();
    return agent && Math::SqrMagnitude(agent->Velocity()) > 0.f;
}

void AIMovement::Start() {
    InitAgent();
    GetRandomDestination();
}

// _transform stays null until InitAgent() has run, so switching on before Start() draws nothing
// and the first activity comes from Start() alone. Derived kinds are left out by the exact type
// test.
void AIMovement::OnEnable() {
    // Switched on again after its start: a new activity, as after a rest.
    if (typeid(*this) == typeid(AIMovement) && _transform) GetRandomDestination();
}

void AIMovement::OnDisable() {
    if (typeid(*this) != typeid(AIMovement)) return;
    // The arrival routine stops with the object: a held sunbed point must not be lost with it, and the
    // visitor sets out afresh when it is switched on again.
    ReleaseSunbed();
    _isDestinationReached = false;
}

void AIMovement::Update() { UpdateDestinationReached(); }

// The order matters: GetRandomPoint() needs _transform, and the random placement has to come
// before SetDestination(), so that the agent's first destination is the place where the character
// now stands.
void AIMovement::InitAgent() {
    SetTexture();
    _transform = &transform();
    _animation = gameObject().GetComponent<AIAnimationController>();
    if (typeid(*this) == typeid(AIMovement)) GetRandomPoint();
    _agent = gameObject().GetComponent<NavMeshAgent>();
    if (NavMeshAgent* agent = _agent.Get()) {
        agent->isStopped = true;
        agent->SetDestination(_transform->Position());
        agent->speed = speed;
    }
}

void AIMovement::SetTexture() {
    if (const AIManager* manager = AIManager::Instance()) manager->Dress(gameObject(), false);
}

// On false `point` is left untouched, which lets a caller fall back to a value of its own.
bool AIMovement::RandomZonePoint(Vector3& point) const {
    const SpawnZoneManager* zones = SpawnZoneManager::Instance();
    const SpawnZonePull* pull = zones ? zones->ActivePull() : nullptr;
    if (!pull || pull->Count() == 0) return false;
    const SpawnZone* zone = pull->zones[static_cast<size_t>(Random::Range(0, pull->Count()))].Get();
    if (!zone) return false;
    point = zone->RandomPoint();
    return true;
}

void AIMovement::GetRandomPoint() {
    Vector3 point;
    if (RandomZonePoint(point)) _transform->SetPosition({point.x, _transform->Position().y, point.z});
}

// ---------------------------------------------------------------- the visitor's activities

void AIMovement::GetRandomDestination() {
    // Drawn again while no sunbed is free: each draw is independent, so a spot comes up in the end.
    for (;;) {
        // Draws 0 to 3, so Customer (4) never comes up here.
        _type = static_cast<MovementType>(Random::Range(0, 4));
        if (_type == MovementType::SunbedLaying || _type == MovementType::SunbedSitting) {
            if (SetRandomSunbed()) break;
            continue;
        }
        SetRandomDestination();
        break;
    }
    TweeningToAgent();
}

// With no zone point to be had, the destination is the character's own position and the distance
// to it starts at zero. A zone point takes the character's height, because the arrival test
// measures height differences too.
void AIMovement::SetRandomDestination() {
    Vector3 point = _transform->Position();
    if (RandomZonePoint(point)) point.y = _transform->Position().y;
    WalkToPoint(point, nullptr);
}

bool AIMovement::SetRandomSunbed() {
    AIManager* manager = AIManager::Instance();
    GameObject* sunbed = manager ? manager->GetSunbed() : nullptr;
    if (!sunbed) return false;
    _target = sunbed;
    WalkToPoint(sunbed->transform().Position(), nullptr);
    return true;
}

// Needs _type and _target to be still those of the held point. Clearing _target means that a
// second call finds no point and cannot add the same one twice.
void AIMovement::ReleaseSunbed() {
    if (_type != MovementType::SunbedLaying && _type != MovementType::SunbedSitting) return;
    GameObject* point = _target.Get();
    _target = nullptr;
    if (AIManager* manager = AIManager::Instance(); manager && point) manager->AddSunbed(*point);
}

void AIMovement::ChoiceAnimation() {
    AIAnimationController* animation = _animation.Get();
    auto trigger = [animation](std::string_view name) {
        if (animation) animation->SetTrigger(name);
    };
    GameObject* bodyObject = body.Get();
    const GameObject* point = _target.Get();
    const Transform* sunbed = point ? point->transform().Parent() : nullptr;
    switch (_type) {
        case MovementType::GroundSitting: trigger("GroundSitting"); return;
        case MovementType::SunbedSitting: {
            trigger("SunbedSitting");
            const float side = Random::Range(0, 2) == 1 ? 1.f : -1.f;
            if (!bodyObject || !sunbed) return;
            const Vector3 e = point->transform().EulerAngles();
            _moveTween.Kill();
            _rotateTween.Kill();
            _moveTween = Tween::Move(bodyObject->transform(),
                                     sunbed->Position() + side * kSitOffset * Vector3{0.f, 0.f, 1.f}, kPoseTime)
                             .SetLink(*this);
            // For a point turned by 30 degrees about y, side 1 gives a yaw of 90 - 30 = 60 and
            // side -1 gives -90 - 30 = -120.
            _rotateTween = Tween::Rotate(bodyObject->transform(), Vector3{-e.x, side * 90.f - e.y, -e.z}, kPoseTime)
                               .SetLink(*this);
            return;
        }
        case MovementType::SunbedLaying: {
            trigger("SunbedLaying");
            if (!bodyObject || !sunbed) return;
            const Vector3 e = point->transform().EulerAngles();
            _moveTween.Kill();
            _rotateTween.Kill();
            _moveTween = Tween::Move(bodyObject->transform(),
                                     sunbed->Position() + Vector3{kLayRight, kLayUp, 0.f}, kPoseTime)
                             .SetLink(*this);
            _rotateTween =
                Tween::Rotate(bodyObject->transform(), Vector3{kLayTilt - e.x, -e.y, -e.z}, kPoseTime).SetLink(*this);
            return;
        }
        case MovementType::RandomPoint:
        case MovementType::Customer: return;
    }
}

void AIMovement::TweeningToAgent() {
    if (AIAnimationController* animation = _animation.Get()) animation->SetTrigger("Idle");
    GameObject* bodyObject = body.Get();
    if (!bodyObject) return;
    // A pose tween may still be running; killed first, it cannot pull the body away from the root
    // while the new ones bring it back.
    _moveTween.Kill();
    _rotateTween.Kill();
    _moveTween = Tween::LocalMove(bodyObject->transform(), Vector3{0.f}, kPoseTime).SetLink(*this);
    _rotateTween = Tween::LocalRotate(bodyObject->transform(), Math::Identity, kPoseTime).SetLink(*this);
}

void AIMovement::WalkToPoint(const Vector3& point, GameObject* target) {
    _destinationPoint = point;
    if (target) _target = target;
    _isDestinationReached = false;
    _stackFixTimer = 0.f;
    _walkTimer = 0.f;
    if (NavMeshAgent* agent = _agent.Get()) {
        agent->isStopped = false;
        agent->SetDestination(_destinationPoint);
    }
}

void AIMovement::StopAgent() {
    if (NavMeshAgent* agent = _agent.Get()) {
        agent->isStopped = true;
        // Speed() and IsMove() read the agent's velocity, so it is cleared for them to report a
        // standing character.
        agent->SetVelocity(Vector3{0.f});
    }
}

void AIMovement::UpdateDestinationReached() {
    if (_isDestinationReached || !_transform) return;
    const float deltaTime = gameObject().GetWorld().time().deltaTime;
    _walkTimer += deltaTime;
    const float distanceSqr = Math::SqrMagnitude(_destinationPoint - _transform->Position());
    const float stoppingDistance = _agent ? _agent->stoppingDistance : 0.f;
    bool arrived = distanceSqr <= stoppingDistance;
    if (!arrived && distanceSqr <= kNearDistanceSqr) {
        // Counts the time spent near the destination since the walk began, close or not in between.
        _stackFixTimer += deltaTime;
        // At 0.02 s a frame this takes about 25 frames within roughly 1.41 units (the root of 2)
        // of the destination.
        if (_stackFixTimer >= kStackFixTime) {
            _stackFixTimer = 0.f;
            arrived = true;
        }
    }
    // A destination that cannot be reached must not keep the character walking for ever.
    if (!arrived && maxWalkTime > 0.f && _walkTimer >= maxWalkTime) arrived = true;
    if (arrived) StartCoroutine(OnDestinationReached());
}

Routine AIMovement::OnDestinationReached() {
    if (_isDestinationReached) co_return;
    StopAgent();
    // Set before the wait, so that the per-frame test returns early while the pose is held and no
    // second routine gets past the check above.
    _isDestinationReached = true;
    ChoiceAnimation();
    // With waitingTime 10, a random point is left after 1 second and a pose after 10.
    co_await WaitSeconds(_type == MovementType::RandomPoint ? waitingTime / 10.f : waitingTime);
    // Released before the draw, which overwrites _type and may set a new _target; the old point
    // would then be lost.
    ReleaseSunbed();
    GetRandomDestination();
    _isDestinationReached = false;
}
