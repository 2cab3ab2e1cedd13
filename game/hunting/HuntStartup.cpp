/*
 * Prepares the hunt in two steps. Start puts the first zone group on show at once, and the
 * coroutine reads the saved levels a frame later. The zone manager, detector and backpack are
 * looked up separately, so when one is absent only its own step is skipped.
 */
#include "game/hunting/HuntStartup.h"

#include <algorithm>

#include "game/core/GlobalManager.h"
#include "game/core/Settings.h"
#include "game/hunting/SpawnZoneManager.h"
#include "game/hunting/TreasureDetector.h"
#include "game/trade/Backpack.h"

void HuntStartup::Start() {
    if (SpawnZoneManager* zones = SpawnZoneManager::Instance()) zones->SetActivePull(0);
    StartCoroutine(LoadData());
}

Routine HuntStartup::LoadData() {
    co_await NextFrame();
    const Settings& settings = Settings::Instance();
    const GlobalManager* global = GlobalManager::Instance();
    // A saved level beyond a shortened table counts as its last level, for the zones as for the gear.
    const int detectorLevel = std::clamp(global ? global->DetectorLevel() : 0, 0, settings.DetectorCount() - 1);
    const int backpackLevel = global ? global->BackpackLevel() : 0;
    if (TreasureDetector* detector = TreasureDetector::Instance()) {
        detector->UpgradeDetector(settings.GetDetectorLevel(detectorLevel));
    }
    if (Backpack* backpack = Backpack::Instance()) {
        backpack->SetCapacity(settings.GetBackpackLevel(backpackLevel).capacity);
    }
    if (SpawnZoneManager* zones = SpawnZoneManager::Instance()) {
        // The group is chosen before the fill because SpawnPoints works on the active group alone.
        zones->SetActivePull(detectorLevel);
        zones->SpawnPoints();
    }
}
