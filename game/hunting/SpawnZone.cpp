/*
 * Scatters copies of the prefab by trial: a copy tries random spots until one is far enough from
 * the zone's other points. Copies that find a place join both the zone's own list and the treasure
 * manager's, which the detector searches. The zone's list also decides whether a refill is due.
 */
#include "game/hunting/SpawnZone.h"

#include <algorithm>
#include <limits>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/hunting/TreasureManager.h"
#include "game/hunting/TreasurePoint.h"

Vector3 SpawnZone::RandomPoint() const {
    const Vector3 p = transform().Position();
    const float x = p.x + GetRandomAxis(size.x);
    const float z = p.z + GetRandomAxis(size.z);
    return {x, p.y, z};
}

float SpawnZone::GetRandomAxis(float value) { return Random::Range(-value * 0.5f, value * 0.5f); }

float SpawnZone::GetDistance(const Vector3& point1, const Vector3& point2) { return Math::Distance(point1, point2); }

bool SpawnZone::SetPointPosition(TreasurePoint& treasurePoint) {
    Transform& placed = treasurePoint.transform();
    for (int attempt = 0; attempt < kPlacementAttempts; ++attempt) {
        placed.SetPosition(RandomPoint());
        const Vector3 candidate = placed.Position();
        // Starting from the largest float lets an empty zone accept its first candidate. The new
        // point is not in the list yet, so it is never measured against itself.
        float nearest = std::numeric_limits<float>::max();
        for (const Handle<TreasurePoint>& point : points) {
            if (point) nearest = std::min(nearest, GetDistance(point->transform().Position(), candidate));
        }
        if (nearest > treasureSpacing) return true;
    }
    // Out of the game at once: a rejected point must not hear the dig or the detector before it is removed.
    treasurePoint.gameObject().SetActive(false);
    World::Current().Destroy(&treasurePoint.gameObject());
    return false;
}

void SpawnZone::SpawnPoints() {
    for (int i = 0; i < pointCount; ++i) {
        GameObject* copy = World::Current().Instantiate(pointPrefab, &transform());
        auto* point = copy->GetComponent<TreasurePoint>();
        if (!point) {
            World::Current().Destroy(copy);
            continue;
        }
        // On false the point has already been handed over for destruction and must not be listed.
        // A crowded zone can therefore end up with fewer than pointCount points.
        if (!SetPointPosition(*point)) continue;
        if (TreasureManager* manager = TreasureManager::Instance()) manager->PointsList.emplace_back(point);
        points.emplace_back(point);
        point->zone = this;
    }
}

void SpawnZone::RespawnPoints() {
    // Handles of destroyed points are dropped first, or they would keep the list from being empty
    // and block the refill.
    std::erase_if(points, [](const Handle<TreasurePoint>& point) { return !point; });
    if (points.empty()) SpawnPoints();
}

void SpawnZone::RemovePoint(const TreasurePoint& point) {
    const auto found = std::find(points.begin(), points.end(), &point);
    if (found != points.end()) points.erase(found);
}
