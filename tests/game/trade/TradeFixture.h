#pragma once
// The trade in a small world built in code: physics and tweens over recording services, the game state, a shop
// with its display points, the cash grid, the pool of bundles and a backpack with its trigger volume, which
// walks into and out of the shop's volume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GlobalManager.h"
#include "game/hunting/SectorDetector.h"
#include "game/hunting/Treasure.h"
#include "game/prefabs/Prefabs.h"
#include "game/trade/Backpack.h"
#include "game/trade/Cash.h"
#include "game/trade/CashContainer.h"
#include "game/trade/PoolManager.h"
#include "game/trade/Shop.h"
#include "support/TestWorld.h"

class TradeTest : public ::testing::Test {
protected:
    static constexpr Vector3 kShopPosition{0.f, 1.f, 5.f};
    static constexpr Vector3 kStorePosition{0.f, 0.f, 3.f};
    static constexpr Vector3 kOutside{0.f, 0.f, -10.f};

    TradeTest() {
        Services::ResetForTests();
        PlayerPrefs::Install(nullptr);
        RegisterBeachPrefabs();  // "Model", the bundles' looks
        RegisterTradePrefabs();
        PhysicsWorld::Install(test.world());
        TweenManager::Install(test.world());
        global = test.Create("GlobalManager")->AddComponent<GlobalManager>();
    }
    ~TradeTest() override { Services::ResetForTests(); }

    static RecordingHaptics& Haptics() { return dynamic_cast<RecordingHaptics&>(Services::Haptics()); }

    Treasure* MakeTreasure(int price) {
        auto* treasure = test.Create("Treasure" + std::to_string(price))->AddComponent<Treasure>();
        treasure->price = price;
        return treasure;
    }

    /// A 3 x 3 grid (unless told otherwise) at `position`, its volume 2 x 2 units.
    CashContainer* MakeGrid(const Vector3& position, int rows = 3, int columns = 3) {
        GameObject* object = test.Create("CashGrid");
        object->SetTag(CashContainer::kTag);
        object->transform().SetPosition(position);
        auto* volume = object->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = {2.f, 1.f, 2.f};
        auto* grid = object->AddComponent<CashContainer>();
        grid->rows = rows;
        grid->columns = columns;
        return grid;
    }

    /// The shop at kShopPosition with `pointCount` display points one unit apart along x, its customer and shop
    /// points, a grid and the shop's volume at kStorePosition.
    Shop* MakeShop(int pointCount) {
        GameObject* object = test.Create("Shop");
        object->transform().SetPosition(kShopPosition);
        shop = object->AddComponent<Shop>();
        for (int i = 0; i < pointCount; ++i) {
            GameObject* point = test.Create("Point" + std::to_string(i), &object->transform());
            point->transform().SetLocalPosition({static_cast<float>(i + 1), 0.f, 0.f});
            shop->points.emplace_back(point);
        }
        shop->customerPoint = test.Create("CustomerPoint");
        shop->shopPoint = test.Create("ShopPoint");
        shop->cashContainer = MakeGrid({10.f, 0.f, 0.f});
        GameObject* store = test.Create("StoreTrigger");
        store->SetTag(Shop::kStoreTriggerTag);
        store->transform().SetPosition(kStorePosition);
        auto* volume = store->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = {2.f, 1.f, 2.f};
        return shop;
    }

    PoolManager* MakePool() {
        GameObject* object = test.Create("Pool");
        object->transform().SetPosition({0.f, -5.f, 0.f});
        return object->AddComponent<PoolManager>();
    }

    /// A backpack of `capacity` with its trigger volume, outside the shop, and the detector it switches.
    Backpack* MakeBackpack(int capacity) {
        GameObject* detectorObject = test.Create("Detector");
        detectorObject->transform().SetPosition({50.f, 0.f, 50.f});
        detector = detectorObject->AddComponent<SectorDetector>();
        GameObject* object = test.Create("Backpack");
        object->transform().SetPosition(kOutside);
        auto* volume = object->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 0.35f;
        backpack = object->AddComponent<Backpack>();
        backpack->capacity = capacity;
        return backpack;
    }

    /// Walks the backpack into the shop's volume and steps until the first treasure has left (at most 3 frames).
    void EnterShop() {
        const size_t before = shop->Treasures().size();
        backpack->transform().SetPosition(kStorePosition);
        for (int i = 0; i < 3 && shop->Treasures().size() == before; ++i) test.Frame();
    }
    void LeaveShop() {
        backpack->transform().SetPosition(kOutside);
        test.Frames(3);
    }

    /// The counter's prices, in the order the treasures arrived.
    std::vector<int> CounterPrices() const {
        std::vector<int> prices;
        for (const Handle<Treasure>& treasure : shop->Treasures()) prices.push_back(treasure ? treasure->Price() : -1);
        return prices;
    }

    TestWorld test;
    GlobalManager* global = nullptr;
    Shop* shop = nullptr;
    Backpack* backpack = nullptr;
    SectorDetector* detector = nullptr;
};
