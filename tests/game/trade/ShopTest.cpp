// The shop counter: where treasures land, and selling them last placed first.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/trade/TradeFixture.h"

namespace {

// Covers the counter as a stack: PlayerAddItem appends a treasure and flies it to the spot of its
// index, and VisitorBuyItem removes the newest and returns its price. With three display points,
// indexes 0 to 2 have spots of their own and later ones share the shop's position. A spot
// therefore depends only on how many treasures stand there at the time of placing.
class ShopTest : public TradeTest {
protected:
    ShopTest() {
        MakeShop(3);
        test.Frame();
    }

    /// Places treasures of these prices and lets them land.
    std::vector<Treasure*> Place(const std::vector<int>& prices) {
        std::vector<Treasure*> placed;
        for (int price : prices) {
            placed.push_back(MakeTreasure(price));
            shop->PlayerAddItem(*placed.back());
        }
        // Positions are final only after the flights, so the tests compare them after this wait.
        test.Seconds(1.f);
        return placed;
    }
    Vector3 PointPosition(int slot) const { return shop->points[static_cast<size_t>(slot)]->transform().Position(); }
};

void ExpectAt(const Treasure& treasure, const Vector3& expected) {
    const Vector3 at = treasure.transform().Position();
    EXPECT_NEAR(Math::Distance(at, expected), 0.f, 1e-4f) << at.x << ", " << at.y << ", " << at.z;
}

TEST_F(ShopTest, TreasuresBeyondTheDisplayPointsShareTheShopsOwnSpot) {
    GameObject* carrier = test.Create("Backpack");
    Treasure* carried = MakeTreasure(1);
    carried->transform().SetParent(&carrier->transform(), false);
    shop->PlayerAddItem(*carried);
    EXPECT_EQ(carried->transform().Parent(), nullptr) << "out of the backpack's hierarchy";

    // The carried treasure holds index 0. Prices 2 and 3 take the points 1 and 2, and 4 and 5 find
    // none left.
    const std::vector<Treasure*> placed = Place({2, 3, 4, 5});
    ExpectAt(*carried, PointPosition(0));
    ExpectAt(*placed[0], PointPosition(1));
    ExpectAt(*placed[1], PointPosition(2));
    ExpectAt(*placed[2], kShopPosition);
    ExpectAt(*placed[3], kShopPosition);
    EXPECT_EQ(shop->SlotOf(2), 2);
    EXPECT_EQ(shop->SlotOf(3), -1);
}

TEST_F(ShopTest, SalesTakeTheLastPlacedFirstAndFreeItsSpotForTheNext) {
    const std::vector<Treasure*> placed = Place({10, 20, 30, 40});
    EXPECT_EQ(shop->VisitorBuyItem(), 40);
    EXPECT_FALSE(placed[3]->gameObject().ActiveSelf());
    EXPECT_EQ(placed[3]->transform().Parent(), nullptr);
    // Three treasures remain after the sale, so this one gets index 3, which has no point.
    const std::vector<Treasure*> next = Place({50});
    ExpectAt(*next[0], kShopPosition);

    EXPECT_EQ(shop->VisitorBuyItem(), 50);
    EXPECT_EQ(shop->VisitorBuyItem(), 30);
    // Selling 50 and 30 leaves 10 and 20, so the new treasure gets index 2 and the point that 30
    // stood on.
    const std::vector<Treasure*> refill = Place({60});
    ExpectAt(*refill[0], PointPosition(2));
    EXPECT_EQ(shop->VisitorBuyItem(), 60);
    EXPECT_EQ(shop->VisitorBuyItem(), 20);
    EXPECT_EQ(shop->VisitorBuyItem(), 10);
    EXPECT_EQ(shop->VisitorBuyItem(), 0) << "an empty counter sells nothing";
    EXPECT_TRUE(shop->Treasures().empty());
}

TEST_F(ShopTest, ATreasureGoneFromTheCounterSellsForNothing) {
    const std::vector<Treasure*> placed = Place({10, 20});
    test.world().Destroy(&placed[1]->gameObject());
    test.Frame();
    // The destroyed treasure keeps its entry in the list. This sale uses the entry up for 0, and
    // the next one reaches the treasure below it.
    EXPECT_EQ(shop->VisitorBuyItem(), 0);
    EXPECT_EQ(shop->VisitorBuyItem(), 10);
}

}  // namespace
