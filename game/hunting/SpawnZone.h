#pragma once
// A rectangle of beach that scatters treasure points, keeping a minimum distance between its own points, and
// refills itself once all of them have been found.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"

class TreasurePoint;

class SpawnZone : public Component {
public:
    /// Copied for each new point.
    Template pointPrefab;
    /// Extent of the zone; placement uses x and z.
    Vector3 size{10.f, 1.f, 10.f};
    /// A candidate this close or closer to a point of the zone is rejected.
    float treasureSpacing = 2.f;
    /// Points one refill tries to place.
    int pointCount = 5;
    /// The zone's live points, in the order they were placed.
    std::vector<Handle<TreasurePoint>> points;

    /// A uniformly random position in the zone's axis-aligned rectangle, at the zone's height.
    Vector3 RandomPoint() const;
    /// Uniformly random in [-value/2, value/2].
    static float GetRandomAxis(float value);
    /// Places a freshly made point of this zone, or destroys it after 100 rejected candidates.
    bool SetPointPosition(TreasurePoint& treasurePoint);
    static float GetDistance(const Vector3& point1, const Vector3& point2);
    /// Refills the zone only when it has no points left.
    void RespawnPoints();
    /// Nothing happens when the point is not the zone's.
    void RemovePoint(const TreasurePoint& point);

private:
    static constexpr int kPlacementAttempts = 100;

    void SpawnPoints();
};
