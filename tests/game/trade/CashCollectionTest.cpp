// The player collecting cash from the grid: one bundle per frame while its body stands in the grid's volume,
// each paying its price when it lands in the backpack.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerMovement.h"
#include "game/ui/UIManager.h"
#include "tests/game/trade/TradeFixture.h"

namespace {

// A player with its body, a sensing volume 1.25 ahead (as the detector's) and a backpack; the grid at the origin.
class CashCollectionTest : public TradeTest {
protected:
    CashCollectionTest() {
        pool = MakePool();
        grid = MakeGrid({0.f, 0.f, 0.f});
        GameObject* object = test.Create("Player");
        object->transform().SetPosition({0.f, 0.f, -5.f});
        auto* rb = object->AddComponent<Rigidbody>();
        rb->fixedRotation = true;
        object->AddComponent<SphereCollider>()->radius = 0.35f;
        GameObject* sensor = test.Create("Sensor", &object->transform());
        sensor->transform().SetLocalPosition({0.f, 0.f, 1.25f});
        auto* volume = sensor->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 0.45f;
        player = object->AddComponent<PlayerMovement>();
        carried = test.Create("Backpack", &object->transform())->AddComponent<Backpack>();
        carried->capacity = 3;
        auto* ui = test.Create("UIManager")->AddComponent<UIManager>();
        GameObject* counter = test.Create("MoneyCounter");
        ui->moneyCounter = counter->AddComponent<RectTransform>();
        moneyCounter = &counter->transform();
        test.Frame();
    }

    /// `count` bundles of `price` in `target`.
    void Stock(CashContainer& target, int count, int price) {
        for (int i = 0; i < count; ++i) {
            Products::Cash* bundle = pool->GetCash();
            bundle->Price = price;
            target.AddProduct(*bundle, false);
        }
    }
    /// Puts the player at `position` and steps until the physics has seen it (at most 3 frames).
    void Stand(const Vector3& position) {
        player->transform().SetPosition(position);
        const int frame = test.world().time().frameCount;
        test.Frame();
        while (test.world().time().frameCount - frame < 3 && player->ActiveCashContainer() == nullptr) test.Frame();
    }
    int GridCount(const CashContainer& target) const { return static_cast<int>(target.Products().size()); }

    PoolManager* pool = nullptr;
    CashContainer* grid = nullptr;
    PlayerMovement* player = nullptr;
    Backpack* carried = nullptr;
    Transform* moneyCounter = nullptr;
};

TEST_F(CashCollectionTest, FiveFreeBundlesLeaveInFiveFramesAndPayAsTheyLand) {
    Stock(*grid, 5, 10);
    Stand({0.f, 0.f, 0.f});
    ASSERT_EQ(player->ActiveCashContainer(), grid);
    EXPECT_EQ(GridCount(*grid), 4);
    EXPECT_EQ(global->Money(), 0) << "paid on landing, not when taken";
    for (int left = 3; left >= 0; --left) {
        test.Frame();
        EXPECT_EQ(GridCount(*grid), left);
    }
    EXPECT_GT(moneyCounter->LocalScale().y, 1.f) << "the counter punches";
    test.Seconds(0.4f);
    EXPECT_EQ(global->Money(), 50);
    EXPECT_EQ(std::ranges::count(Haptics().Plays(), HapticPreset::Selection), 5);
    EXPECT_EQ(pool->IdleCashCount(), PoolManager::kStartCashCount);
    EXPECT_FLOAT_EQ(moneyCounter->LocalScale().y, 1.f);
}

TEST_F(CashCollectionTest, OnlyTheBodyInTheVolumeCollects) {
    Stock(*grid, 6, 1);
    Stand({0.f, 0.f, -2.2f});  // the sensing volume reaches into the grid, the body does not
    test.Frames(3);
    EXPECT_EQ(GridCount(*grid), 6);
    Stand({0.f, 0.f, 0.f});
    EXPECT_LT(GridCount(*grid), 6);
    Stand({0.f, 0.f, -1.6f});  // the body steps out, the sensing volume stays in
    const int left = GridCount(*grid);
    test.Frames(3);
    EXPECT_EQ(GridCount(*grid), left);
    EXPECT_EQ(player->ActiveCashContainer(), nullptr);
}

TEST_F(CashCollectionTest, EnteringASecondGridSwitchesToItAndLeavingTheFirstKeepsIt) {
    CashContainer* second = MakeGrid({2.5f, 0.f, 0.f});
    GameObject* bare = test.Create("BareVolume");  // tagged, but no grid
    bare->SetTag(CashContainer::kTag);
    bare->transform().SetPosition({2.5f, 0.f, 0.f});
    auto* volume = bare->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    test.Frame();
    Stand({0.f, 0.f, 0.f});
    ASSERT_EQ(player->ActiveCashContainer(), grid);
    Stand({1.25f, 0.f, 0.f});  // in both volumes
    EXPECT_EQ(player->ActiveCashContainer(), second);
    Stand({2.5f, 0.f, 0.f});  // out of the first
    test.Frames(2);
    EXPECT_EQ(player->ActiveCashContainer(), second);
    Stock(*second, 2, 3);
    test.Frames(2);
    EXPECT_EQ(GridCount(*second), 0);
}

}  // namespace
