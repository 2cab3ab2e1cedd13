#pragma once
// Purchasing areas on a small beach: the game state holding the money, the area persistence, a player body that
// carries a money stack and a sensing volume ahead of it, and areas whose building is a solid box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "game/building/IPushable.h"
#include "game/building/PurchasingArea.h"
#include "game/building/Stack.h"
#include "game/core/GlobalManager.h"
#include "game/core/SaveManager.h"
#include "game/monetisation/Venmarro.h"
#include "support/TestWorld.h"

/// Stands in for the player controller: remembers every push.
class PushRecorder : public Component, public IPushable {
public:
    void Push(const Vector3& areaPosition) override { pushes.push_back(areaPosition); }
    std::vector<Vector3> pushes;
};

class AreaTest : public ::testing::Test {
protected:
    static constexpr float kBuildingSize = 2.f;
    /// Height scale of a money item: items stand a third of it apart.
    static constexpr float kItemHeightScale = 0.15f;

    AreaTest() {
        Services::ResetForTests();
        PlayerPrefs::Install(nullptr);
        PhysicsWorld::Install(test.world());
        TweenManager::Install(test.world());
        global = test.Create("GlobalManager")->AddComponent<GlobalManager>();
        saves = test.Create("SaveManager")->AddComponent<SaveManager>();
    }
    ~AreaTest() override {
        VenmarroSDK::Venmarro::OnInitialized = nullptr;
        PlayerPrefs::Install(nullptr);
    }

    static Template Bill() {
        return Template("Bill", [](GameObject& root, const nlohmann::json&) {
            root.transform().SetLocalScale({0.4f, kItemHeightScale, 0.25f});
        });
    }
    static Template Hut() {
        return Template("Hut", [](GameObject& root, const nlohmann::json&) {
            GameObject* wall = root.GetWorld().CreateObject("Collider", &root.transform());
            wall->AddComponent<BoxCollider>()->size = {kBuildingSize, 1.f, kBuildingSize};
        });
    }
    static Template Puff() {
        return Template("Puff", [](GameObject&, const nlohmann::json&) {});
    }

    /// A player body far from the areas, with its money stack on a child and a sensing volume 1 unit ahead (+z).
    GameObject* MakePlayer(int priceForOne = 100) {
        player = test.Create("Player");
        player->transform().SetPosition(kAway);
        body = player->AddComponent<Rigidbody>();
        body->mass = 1.f;
        body->fixedRotation = true;
        player->AddComponent<SphereCollider>()->radius = 0.35f;
        pusher = player->AddComponent<PushRecorder>();
        GameObject* sensor = test.Create("Sensor", &player->transform());
        sensor->transform().SetLocalPosition({0.f, 0.f, 1.f});
        auto* volume = sensor->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 0.45f;
        GameObject* carried = test.Create("Stack", &player->transform());
        carried->transform().SetLocalPosition({0.f, 0.6f, -0.3f});
        stack = carried->AddComponent<Stack>();
        stack->priceForOne = priceForOne;
        stack->moneyItemPrefab = Bill();
        return player;
    }

    PurchasingArea* MakeArea(const std::string& name, const Vector3& at, int price) {
        GameObject* object = test.Create(name);
        object->transform().SetPosition(at);
        auto* volume = object->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = {2.6f, 2.f, 2.6f};
        auto* area = object->AddComponent<PurchasingArea>();
        area->price = price;
        area->prefab = Hut();
        area->fx = Puff();
        GameObject* spawn = test.Create("SpawnPoint", &object->transform());
        spawn->transform().SetLocalPosition({0.f, 0.f, 1.5f});
        area->spawnPoint = spawn;
        area->text = test.Create("Price", &object->transform())->AddComponent<TextMesh>();
        return area;
    }

    /// Starts the scene with `money`: the start frame, then the frame in which saved areas are restored.
    void Start(int money) {
        global->ChangeMoney(money);
        test.Frames(2);
    }
    /// Puts the player's body at `at`, at rest; the overlap is seen in the next fixed step.
    void Teleport(const Vector3& at) {
        player->transform().SetPosition(at);
        body->SetVelocity(Vector3{0.f});
    }
    /// Puts the player on the area and steps frames until its entry has been seen.
    void Enter(const PurchasingArea& area) {
        Teleport(area.transform().Position());
        for (int i = 0; i < 10 && !area.IsUsed(); ++i) test.Frame();
        ASSERT_TRUE(area.IsUsed());
    }
    void Leave() {
        Teleport(kAway);
        test.Frames(3);
    }
    int Objects(const std::string& name) {
        int count = 0;
        for (const auto& object : test.world().Objects()) count += object && object->Name() == name ? 1 : 0;
        return count;
    }
    RecordingHaptics& Haptics() { return dynamic_cast<RecordingHaptics&>(Services::Haptics()); }

    static constexpr Vector3 kAway{40.f, 0.f, 40.f};

    TestWorld test;
    GlobalManager* global = nullptr;
    SaveManager* saves = nullptr;
    GameObject* player = nullptr;
    Rigidbody* body = nullptr;
    PushRecorder* pusher = nullptr;
    Stack* stack = nullptr;
};
