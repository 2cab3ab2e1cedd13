#pragma once
// The groups of spawn zones; exactly one group, the one of the current detector level, is shown at a time.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class SpawnZone;

/// One group of zones.
struct SpawnZonePull {
    std::vector<Handle<SpawnZone>> zones;

    int Count() const { return static_cast<int>(zones.size()); }
    /// Shows or hides the object of every zone, in order.
    void ToggleZones(bool isActive) const;
};

class SpawnZoneManager : public Component {
public:
    static SpawnZoneManager* Instance() { return _instance; }

    /// Group i belongs to detector level i.
    std::vector<SpawnZonePull> pulls;

    /// The shown group, or nullptr before the first selection.
    const SpawnZonePull* ActivePull() const;
    int ActivePullIndex() const { return _activePull; }
    /// Shows group `index` and hides all others; an index outside the groups hides every zone and keeps the
    /// shown group as it was.
    void SetActivePull(int index);
    /// Refills every empty zone of the shown group.
    void SpawnPoints();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline SpawnZoneManager* _instance = nullptr;
    int _activePull = -1;
};
