/*
 * Hands the search to the component lookup of the transform's own object.
 */
#include "game/hunting/TransformExtensions.h"

#include "engine/core/GameObject.h"
#include "game/hunting/Treasure.h"

Treasure* TransformExtensions::ContainsTreasure(const Transform& t) {
    return t.gameObject().GetComponentInChildren<Treasure>();
}
