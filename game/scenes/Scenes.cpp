#include "game/scenes/Scenes.h"

#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalManager.h"
#include "game/monetisation/Venmarro.h"
#include "game/prefabs/Prefabs.h"
#include "engine/scene/SceneFile.h"

namespace {

void BuildBoot(World& world) {
    world.CreateObject("GlobalManager")->AddComponent<GlobalManager>();
    world.CreateObject("Venmarro")->AddComponent<VenmarroSDK::Venmarro>();
}

void BuildGame(World& world) {
    world.CreateObject("GameManager")->AddComponent<GameManager>();
    LoadSceneFile(world, "scenes/Game");
}

}  // namespace

void RegisterScenes(World& world) {
    RegisterPlayerPrefabs();
    RegisterUiPrefabs();
    RegisterHuntPrefabs();
    RegisterProgressPrefabs();
    RegisterRevealPrefabs();
    RegisterBeachPrefabs();
    world.RegisterScene("Boot", BuildBoot);
    world.RegisterScene("Game", BuildGame);
}
