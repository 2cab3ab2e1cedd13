/*
 * Adds the sound history, the player's settings and the pause state to the dump, reading each from
 * its owner when a dump is made.
 */
#include "app/StateDump.h"
#include "engine/audio/Mixer.h"
#include "game/core/GameSettings.h"
#include "game/ui/PauseMenu.h"

namespace {

using Json = nlohmann::ordered_json;

const DumpSection audio("audio", 200, [](const World& world) -> Json {
    const Mixer* mixer = world.GetSubsystem<Mixer>();
    if (!mixer) return nullptr;
    Json played = Json::array();
    for (const Mixer::Played& p : mixer->History()) played.push_back({{"name", p.name}, {"frame", p.frame}});
    return {{"enabled", mixer->Enabled()}, {"played", std::move(played)}};
});

const DumpSection settings("settings", 201, [](const World&) -> Json {
    return {{"sound", GameSettings::Sound()}, {"vibration", GameSettings::Vibration()}};
});

const DumpSection paused("paused", 202, [](const World&) -> Json {
    const PauseMenu* menu = PauseMenu::Instance();
    // Without a pause menu this is false, whereas a missing mixer makes its section null.
    return menu && menu->IsPaused();
});

}  // namespace
