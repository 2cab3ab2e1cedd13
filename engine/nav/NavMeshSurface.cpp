/*
 * Registers the surface while it is enabled; joining or leaving drops the current mesh and
 * requests a new bake.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationWorld.h"

void NavMeshSurface::OnEnable() {
    if (auto* navigation = gameObject().GetWorld().GetSubsystem<NavigationWorld>()) navigation->Register(*this);
}

void NavMeshSurface::OnDisable() {
    if (_navigation) _navigation->Unregister(*this);
}
