/*
 * Dumps totals for the whole world, namely objects, routines and tweens, as one section.
 */
#include "app/StateDump.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace {

const DumpSection world("world", 220, [](const World& current) -> nlohmann::ordered_json {
    using Json = nlohmann::ordered_json;
    // There may be no tween manager; the two tween fields are then null, while the object and
    // routine counts are still written.
    const TweenManager* tweens = TweenManager::Find();
    return {{"objects", current.Objects().size()},
            {"routines", current.RoutineCount()},
            {"tweens", tweens ? Json(tweens->RecordCount()) : Json(nullptr)},
            {"tweensPlaying", tweens ? Json(tweens->PlayingCount()) : Json(nullptr)}};
});

}  // namespace
