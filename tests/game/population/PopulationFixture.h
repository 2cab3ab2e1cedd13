#pragma once
// A small shop front built in code: walkable ground, a shop with its three points, a cash container, a bus with
// doors and a population manager with a pool of customers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "game/hunting/Treasure.h"
#include "game/population/AIAnimationController.h"
#include "game/population/AICustomer.h"
#include "game/population/AIManager.h"
#include "game/prefabs/Prefabs.h"
#include "game/trade/Cash.h"
#include "game/trade/CashContainer.h"
#include "game/trade/PoolManager.h"
#include "game/trade/Shop.h"
#include "support/TestWorld.h"

/// A customer without a body: its agent (first, as the scene's template has it) and its behaviour.
inline Template CustomerTemplate(float maxWalkTime = 20.f) {
    return Template{"Customer", [maxWalkTime](GameObject& root, const nlohmann::json&) {
                        auto* agent = root.AddComponent<NavMeshAgent>();
                        agent->radius = 0.3f;
                        agent->acceleration = 20.f;
                        agent->stoppingDistance = 0.1f;
                        auto* customer = root.AddComponent<AICustomer>();
                        customer->speed = 4.f;
                        customer->maxWalkTime = maxWalkTime;
                        root.AddComponent<AIAnimationController>();
                    }};
}

class PopulationTest : public ::testing::Test {
protected:
    static constexpr Vector3 kCustomerPoint{0.f, 0.f, -6.f};
    static constexpr Vector3 kShopPoint{0.f, 0.f, 3.f};
    static constexpr Vector3 kShopPosition{0.f, 0.f, 6.f};
    static constexpr Vector3 kContainerPoint{4.f, 0.f, 0.f};
    static constexpr Vector3 kBusPosition{2.f, 0.f, -40.f};

    PopulationTest() {
        PlayerPrefs::Install(nullptr);  // the counter and the grid save into a fresh store
        PhysicsWorld::Install(test.world());
        TweenManager::Install(test.world());
        NavigationWorld::Install(test.world());
        GameObject* ground = test.Create("Ground");
        auto* surface = ground->AddComponent<NavMeshSurface>();
        surface->size = {30.f, 30.f};
        surface->agentRadius = 0.3f;
        surface->cellSize = 0.2f;

        GameObject* shopObject = test.Create("Shop");
        shopObject->transform().SetPosition(kShopPosition);
        shop = shopObject->AddComponent<Shop>();
        shop->customerPoint = Point("CustomerPoint", kCustomerPoint);
        shop->shopPoint = Point("ShopPoint", kShopPoint);
        GameObject* containerObject = Point("CashContainer", kContainerPoint);
        container = containerObject->AddComponent<CashContainer>();
        shop->cashContainer = container;

        busObject = Point("Bus", kBusPosition);
        doorsObject = test.Create("Doors", &busObject->transform());
        doorsObject->transform().SetLocalPosition({-1.2f, 0.f, -1.f});
        busObject->SetActive(false);
    }

    GameObject* Point(const char* name, const Vector3& position) {
        GameObject* object = test.Create(name);
        object->transform().SetPosition(position);
        return object;
    }

    /// The manager with a pool of `count` customers, after its start.
    AIManager* MakeManager(int count, const Template& customer = CustomerTemplate()) {
        manager = test.Create("AIManager")->AddComponent<AIManager>();
        manager->bus = busObject;
        manager->doors = doorsObject;
        manager->customerPrefab = customer;
        manager->customerCount = count;
        test.Frame();
        return manager;
    }

    /// The pool of cash bundles customers pay with, made from the game's product list.
    PoolManager* MakePool() {
        RegisterBeachPrefabs();
        RegisterTradePrefabs();
        GameObject* object = Point("Pool", {0.f, -5.f, 0.f});
        return object->AddComponent<PoolManager>();
    }

    /// The worth of the bundles in the container.
    int Paid() const {
        int paid = 0;
        for (const Handle<Products::Product>& bundle : container->Products()) {
            if (const auto* cash = dynamic_cast<const Products::Cash*>(bundle.Get())) paid += cash->Price;
        }
        return paid;
    }

    /// `count` treasures of `price` put on the counter.
    void Stock(int count, int price) {
        for (int i = 0; i < count; ++i) {
            GameObject* object = test.Create("Treasure");
            auto* treasure = object->AddComponent<Treasure>();
            treasure->price = price;
            shop->PlayerAddItem(*treasure);
        }
    }

    /// Steps frames until `done` holds or `seconds` have passed; true when it holds.
    template <class Done>
    bool RunUntil(Done done, float seconds) {
        const float end = test.world().time().unscaledTime + seconds;
        while (!done()) {
            if (test.world().time().unscaledTime >= end) return false;
            test.Frame();
        }
        return true;
    }

    bool Parked() const { return manager->CurrentBusState() == AIManager::BusState::Parked; }

    int ActiveCustomers() const {
        int active = 0;
        for (const Handle<AICustomer>& customer : manager->Customers()) active += customer->gameObject().ActiveSelf();
        return active;
    }

    float DoorsOpening() const { return doorsObject->transform().Position().z - manager->ClosedDoorsZ(); }

    TestWorld test;
    Shop* shop = nullptr;
    CashContainer* container = nullptr;
    GameObject* busObject = nullptr;
    GameObject* doorsObject = nullptr;
    AIManager* manager = nullptr;
};
