// Authored JSON: the data assets and scene files, read through the real asset path (Resources) from a copy of
// the assets folder whose one file is the input. An AssetError is the documented refusal.
#include <algorithm>
#include <cmath>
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
    // Must stay alive while `read` runs, since `read` may go back to the assets itself.
    const AssetsWith assets(target, path, input);
    // Only AssetError is swallowed; a failed Check or another exception is not treated as a
    // refusal.
    try {
        read(Resources::Read(path));
    } catch (const AssetError&) {
    }
}

/// Runs `read`; an AssetError is a refusal.
template <class Read>
void Refusable(Read read) {
    // Wrapping each read separately lets the next one run after a refusal, so a node that is no
    // integer is still tried as a vector or a text.
    try {
        read();
    } catch (const AssetError&) {
    }
}

// False as soon as one value is infinite or not a number.
bool Finite(std::initializer_list<float> values) {
    return std::ranges::all_of(values, [](float value) { return std::isfinite(value); });
}

/// Reads `node` as every kind of value and walks into its members and elements.
void ReadEveryWay(const AssetReader& node) {
    // The result is dropped; the point is that the reader either returns or refuses.
    Refusable([&] { node.Int(); });
    Refusable([&] { Check(Finite({node.Float()}), "'" + node.Path() + "' was read as an infinite number"); });
    Refusable([&] {
        const Vector3 v = node.Vec3();
        Check(Finite({v.x, v.y, v.z}), "'" + node.Path() + "' was read as an infinite vector");
    });
    Refusable([&] {
        const Vector2 v = node.Vec2();
        Check(Finite({v.x, v.y}), "'" + node.Path() + "' was read as an infinite vector");
    });
    Refusable([&] {
        const Color c = node.Colour();
        Check(Finite({c.r, c.g, c.b, c.a}), "'" + node.Path() + "' was read as an infinite colour");
        // Only colours written as text are held to 0 to 1; one given in another form has to be
        // finite and no more.
        if (node.Json().is_string())
            Check(std::ranges::all_of(std::initializer_list<float>{c.r, c.g, c.b, c.a},
                                      [](float channel) { return channel >= 0 && channel <= 1; }),
                  "the text '" + node.String() + "' was read as a colour beyond 0 to 1");
    });
    Refusable([&] { node.Boolean(); });
    Refusable([&] { node.String(); });
    if (node.Json().is_object()) {
        // Goes through node[name] instead of the raw value, so the child is a reader too. The
        // recursion is as deep as the input's nesting and ends at values that are neither object
        // nor array.
        for (const auto& [name, value] : node.Json().items()) ReadEveryWay(node[name]);
    } else if (node.Json().is_array()) {
        for (const AssetReader& element : node.Elements()) ReadEveryWay(element);
    }
}

/// A world as the runner makes it, with every builder of the game registered and a fresh save in memory.
class GameWorld {
public:
    GameWorld() {
        // Services are shared by the whole process, so what an earlier input left there has to be
        // cleared first.
        Services::ResetForTests();
        // A fixed seed makes one input take the same course through the random numbers on every
        // run.
        Random::InitState(1);
        PlayerPrefs::Install(_store.get());
        InputSystem::Install(*_world);
        EventSystem::Install(*_world);
        PhysicsWorld::Install(*_world);
        TweenManager::Install(*_world);
        NavigationWorld::Install(*_world);
        RegisterScenes(*_world);
        // Comes last, once the save, the systems and the scene builders are in place for the
        // component to find.
        _world->CreateObject("GlobalManager")->AddComponent<GlobalManager>();
    }
    ~GameWorld() {
        // The world goes first, while the save is still installed, so components can reach it as
        // they are torn down. The pointer is cleared next, before the store it refers to is freed
        // with the members.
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

void AnyAsset(Input input) { ReadAsset("asset-reader", "Data/Fuzz", input, ReadEveryWay); }

void SettingsAsset(Input input) {
    ReadAsset("settings", "Data/Settings", input, [](const AssetReader& root) {
        const Settings settings = Settings::Parse(root);
        // Tries stored levels below, at and far above the start of the lists; the input decides
        // how many levels there are, and the lookups must cope with each of these values.
        for (const int stored : {-1, 0, 1 << 30}) {
            settings.GetBackpackLevel(stored);
            settings.GetDetectorLevel(stored);
        }
    });
}

void ProductsAsset(Input input) {
    // Built before the asset is read, so the prefabs named by the input can be made in a fully
    // equipped world.
    GameWorld game;
    ReadAsset("products", ProductsList::kPath, input, [&](const AssetReader& root) {
        const ProductsList list = ProductsList::Parse(root);
        for (const ProductPair& pair : list.Products()) game.world().Instantiate(pair.data.Prefab());
        // Runs one frame so the new objects are also updated, not just created.
        game.world().Step(kFrameTime);
    });
}

void AnimatorAsset(Input input) {
    ReadAsset("animator", "Data/PlayerAnimator", input,
              [](const AssetReader& root) { AnimatorController::FromJson(root); });
}

void PublisherAsset(Input input) {
    // The reader passed in is ignored because Load takes no argument. It runs inside the callback,
    // while the input is still in place as the asset; input that Resources::Read refuses never
    // gets this far.
    ReadAsset("publisher", "Data/Publisher", input, [](const AssetReader&) { PublisherSettings::Load(); });
}

void SceneFileAsset(Input input) {
    GameWorld game;
    // Set up here without ReadAsset, because LoadSceneFile takes the path and does the reading
    // itself.
    const AssetsWith assets("scene-file", "scenes/Fuzz", input);
    try {
        LoadSceneFile(game.world(), "scenes/Fuzz");
        // The steps stand inside the try, so an AssetError raised while the loaded scene runs
        // counts as a refusal too.
        game.world().Step(kFrameTime);
        game.world().Step(kFrameTime);
    } catch (const AssetError&) {
    }
}

}  // namespace Fuzz
