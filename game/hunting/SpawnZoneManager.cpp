/*
 * Switches whole groups of zones on and off and passes a fill request to the active group, whose
 * index is kept between calls.
 */
#include "game/hunting/SpawnZoneManager.h"

#include "engine/core/Singleton.h"
#include "game/hunting/SpawnZone.h"

void SpawnZonePull::ToggleZones(bool isActive) const {
    for (const Handle<SpawnZone>& zone : zones) {
        if (zone) zone->gameObject().SetActive(isActive);
    }
}

void SpawnZoneManager::Awake() { Singleton<SpawnZoneManager>::Claim(_instance, *this); }

void SpawnZoneManager::OnDestroy() { Singleton<SpawnZoneManager>::Release(_instance, *this); }

const SpawnZonePull* SpawnZoneManager::ActivePull() const {
    // The initial index of -1 fails this check, so a fill requested before any selection does
    // nothing.
    if (_activePull < 0 || _activePull >= static_cast<int>(pulls.size())) return nullptr;
    return &pulls[static_cast<size_t>(_activePull)];
}

void SpawnZoneManager::SetActivePull(int index) {
    for (size_t j = 0; j < pulls.size(); ++j) {
        const bool shown = static_cast<int>(j) == index;
        // Groups are toggled in order, so a zone listed in two of them takes the state set by the
        // later one.
        pulls[j].ToggleZones(shown);
        if (shown) _activePull = index;
    }
}

void SpawnZoneManager::SpawnPoints() {
    const SpawnZonePull* active = ActivePull();
    if (!active) return;
    for (const Handle<SpawnZone>& zone : active->zones) {
        if (zone) zone->RespawnPoints();
    }
}
