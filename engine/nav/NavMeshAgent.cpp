/*
 * Forwards the agent's requests to the NavigationWorld, which holds the path and crowd state.
 * Enabling registers the agent there and sets _navigation; disabling unregisters it and clears the
 * pointer. Without that link, requests do nothing or return a neutral answer.
 */
#include "engine/nav/NavMeshAgent.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationWorld.h"

void NavMeshAgent::OnEnable() {
    // An agent enabled before the subsystem exists stays unlinked until NavigationWorld::Install
    // registers it.
    if (auto* navigation = gameObject().GetWorld().GetSubsystem<NavigationWorld>()) navigation->Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (_navigation) _navigation->Unregister(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    return _navigation && _navigation->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (_navigation) _navigation->ResetPath(*this);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (_navigation) return _navigation->Warp(*this, position);
    // With no navigation world the object still moves, but false reports that it was not placed on
    // a mesh.
    transform().SetPosition(position);
    return false;
}

Vector3 NavMeshAgent::Velocity() const { return _navigation ? _navigation->Velocity(*this) : Vector3{0.f}; }

void NavMeshAgent::SetVelocity(const Vector3& velocity) {
    if (_navigation) _navigation->SetVelocity(*this, velocity);
}

float NavMeshAgent::RemainingDistance() const {
    return _navigation ? _navigation->RemainingDistance(*this) : std::numeric_limits<float>::infinity();
}

bool NavMeshAgent::HasPath() const { return _navigation && _navigation->HasPath(*this); }

bool NavMeshAgent::PathPending() const { return _navigation && _navigation->PathPending(*this); }

bool NavMeshAgent::IsOnNavMesh() const { return _navigation && _navigation->IsOnNavMesh(*this); }
