// Authored JSON: the data assets and scene files, read through the real asset path (Resources) from a copy of
// the assets folder whose one file is the input. An AssetError is the documented refusal.
#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneFile.h"
#include "engine/services/PublisherSettings.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/Scratch.h"
#include "game/core/GlobalManager.h"
#include "game/core/Settings.h"
#include "game/scenes/Scenes.h"
#include "game/trade/ProductsList.h"

namespace Fuzz {

namespace {

constexpr float kFrameTime = 1.f / 60.f;

/// Runs `read` on the asset `path` holding `input`; an AssetError is a refusal, not a fault.
template <class Read>
void ReadAsset(std::string_view target, std::string_view path, Input input, Read read) {
    const AssetsWith assets(target, path, input);
    try {
        read(Resources::Read(path));
    } catch (const AssetError&) {
    }
}

/// A world as the runner makes it, with every builder of the game registered and a fresh save in memory.
class GameWorld {
public:
    GameWorld() {
        Services::ResetForTests();
        Random::InitState(1);
        PlayerPrefs::Install(_store.get());
        InputSystem::Install(*_world);
        EventSystem::Install(*_world);
        PhysicsWorld::Install(*_world);
        TweenManager::Install(*_world);
        NavigationWorld::Install(*_world);
        RegisterScenes(*_world);
        _world->CreateObject("GlobalManager")->AddComponent<GlobalManager>();
    }
    ~GameWorld() {
        _world.reset();
        PlayerPrefs::Install(nullptr);
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    World& world() { return *_world; }

private:
    std::unique_ptr<KeyValueStore> _store = KeyValueStore::OpenInMemory();
    std::unique_ptr<World> _world = std::make_unique<World>();
};

}  // namespace

void SettingsAsset(Input input) {
    ReadAsset("settings", "Data/Settings", input, [](const AssetReader& root) {
        const Settings settings = Settings::Parse(root);
        for (const int stored : {-1, 0, 1 << 30}) {
            settings.GetBackpackLevel(stored);
            settings.GetDetectorLevel(stored);
        }
    });
}

void ProductsAsset(Input input) {
    GameWorld game;
    ReadAsset("products", ProductsList::kPath, input, [&](const AssetReader& root) {
        const ProductsList list = ProductsList::Parse(root);
        for (const ProductPair& pair : list.Products()) game.world().Instantiate(pair.data.Prefab());
        game.world().Step(kFrameTime);
    });
}

void AnimatorAsset(Input input) {
    ReadAsset("animator", "Data/PlayerAnimator", input,
              [](const AssetReader& root) { AnimatorController::FromJson(root); });
}

void PublisherAsset(Input input) {
    ReadAsset("publisher", "Data/Publisher", input, [](const AssetReader&) { PublisherSettings::Load(); });
}

void SceneFileAsset(Input input) {
    GameWorld game;
    const AssetsWith assets("scene-file", "scenes/Fuzz", input);
    try {
        LoadSceneFile(game.world(), "scenes/Fuzz");
        game.world().Step(kFrameTime);
        game.world().Step(kFrameTime);
    } catch (const AssetError&) {
    }
}

}  // namespace Fuzz
