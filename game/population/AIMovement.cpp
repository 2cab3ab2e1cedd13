#include "game/population/AIMovement.h"

#include <memory>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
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

void AIMovement::Start() { InitAgent(); }

void AIMovement::Update() { UpdateDestinationReached(); }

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
    const AIManager* manager = AIManager::Instance();
    auto* first = gameObject().GetComponentInChildren<MeshRenderer>(true);
    if (!manager || !first || !first->material) return;
    const std::string texture = manager->GetTexture(false);
    if (texture.empty()) return;
    const MaterialPtr shared = first->material;
    auto own = std::make_shared<Material>(*shared);
    own->mainTexture = texture;
    // The figure's parts share one material, so they all take the copy.
    for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        if (renderer->material == shared) renderer->material = own;
    }
}

void AIMovement::GetRandomPoint() {
    const SpawnZoneManager* zones = SpawnZoneManager::Instance();
    const SpawnZonePull* pull = zones ? zones->ActivePull() : nullptr;
    if (!pull || pull->Count() == 0) return;
    const SpawnZone* zone = pull->zones[static_cast<size_t>(Random::Range(0, pull->Count()))].Get();
    if (!zone) return;
    const Vector3 point = zone->RandomPoint();
    _transform->SetPosition({point.x, _transform->Position().y, point.z});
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
    _isDestinationReached = true;
}
