/*
 * Dumps the player's saved-progress values, such as money and upgrade levels, as one section taken
 * from GlobalManager, or null without an instance.
 */
#include "app/StateDump.h"
#include "game/core/GlobalManager.h"

namespace {

const DumpSection progress("progress", 10, [](const World&) -> nlohmann::ordered_json {
    const GlobalManager* global = GlobalManager::Instance();
    if (!global) return nullptr;
    return {{"money", global->Money()},
            {"backpackLevel", global->BackpackLevel()},
            {"detectorLevel", global->DetectorLevel()},
            {"treasure", global->CurrentTreasure()},
            {"tutorial", global->TutorialIsActive()}};
});

}  // namespace
