#include "app/StateDump.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace {

const DumpSection world("world", 220, [](const World& current) -> nlohmann::ordered_json {
    const TweenManager* tweens = TweenManager::Find();
    return {{"objects", current.Objects().size()},
            {"routines", current.RoutineCount()},
            {"tweens", tweens ? nlohmann::ordered_json(tweens->RecordCount()) : nlohmann::ordered_json(nullptr)}};
});

}  // namespace
