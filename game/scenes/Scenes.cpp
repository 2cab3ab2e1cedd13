/*
 * Tells the world what it can build: icons and prefab templates are registered first, then two
 * scenes, each as a function that fills the world it is given.
 */
#include "game/scenes/Scenes.h"

#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "game/core/GameAudio.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalManager.h"
#include "game/monetisation/Venmarro.h"
#include "game/prefabs/Prefabs.h"
#include "game/ui/GameIcons.h"

namespace {

void BuildBoot(World& world) {
    world.CreateObject("GlobalManager")->AddComponent<GlobalManager>();
    world.CreateObject("Venmarro")->AddComponent<VenmarroSDK::Venmarro>();
}

void BuildGame(World& world) {
    world.CreateObject("GameManager")->AddComponent<GameManager>();
    world.CreateObject("Ambience")->AddComponent<Ambience>();
    // The manager and the ambience are created in code, ahead of the objects the scene file
    // brings.
    LoadSceneFile(world, "scenes/Game");
}

}  // namespace

void RegisterScenes(World& world) {
    RegisterGameIcons();
    RegisterPlayerPrefabs();
    RegisterUiPrefabs();
    RegisterHuntPrefabs();
    RegisterTradePrefabs();
    RegisterBuildingPrefabs();
    RegisterAreaPrefabs();
    RegisterRevealPrefabs();
    RegisterBeachPrefabs();
    RegisterPopulationPrefabs();
    RegisterViewPrefabs();
    // Only the function is handed over; no scene object is created here.
    world.RegisterScene("Boot", BuildBoot);
    world.RegisterScene("Game", BuildGame);
}
