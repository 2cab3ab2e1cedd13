/*
 * Forwards a component's requests to its object and world, so these calls need the owner that
 * AddComponent sets.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

Transform& Component::transform() const { return _gameObject->transform(); }

bool Component::IsActiveAndEnabled() const { return _enabled && _awoken && _gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag alone changes here; when the object becomes active, RefreshActivity reads it to
    // decide whether to enable the component.
    if (!_awoken || !_gameObject->ActiveInHierarchy()) return;
    World& world = _gameObject->GetWorld();
    if (enabled) {
        world.EnableComponent(*this);
    } else {
        world.DisableComponent(*this);
    }
}

RoutineId Component::StartCoroutine(Routine routine) {
    return _gameObject->GetWorld().StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { _gameObject->GetWorld().StopRoutine(id); }

void Component::StopAllCoroutines() { _gameObject->GetWorld().StopRoutinesOf(*this); }
