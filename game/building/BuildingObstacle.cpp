/*
 * Remembers the bake count in Awake and bakes again in Start only if that count has not changed.
 */
#include "game/building/BuildingObstacle.h"

#include "engine/nav/NavigationWorld.h"

void BuildingObstacle::Awake() {
    if (const NavigationWorld* navigation = NavigationWorld::Get()) _bakesBefore = navigation->BakeCount();
}

void BuildingObstacle::Start() {
    NavigationWorld* navigation = NavigationWorld::Get();
    if (navigation && navigation->BakeCount() == _bakesBefore) navigation->Bake();
}
