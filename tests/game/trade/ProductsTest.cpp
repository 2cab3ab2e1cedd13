// Cash bundles and their pool: reuse, the fly between holders, the pickup lock and paying out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "game/trade/ProductsList.h"
#include "tests/game/trade/TradeFixture.h"

namespace {

// Follows cash bundles from the pool, through a flight to a new parent, and back. GetCash hands
// out an active bundle, FlyTo reparents it and reports the landing through a callback, and
// ReturnToPool credits its price to the money before it can be reused. Pickup has a separate lock
// with its own delay. The last test leaves the fixture and checks how the product catalogue is
// parsed. Flights need stepped frames, whereas the pool's counts change within the call.
class ProductsTest : public TradeTest {
protected:
    ProductsTest() {
        pool = MakePool();
        holder = test.Create("Holder");
        test.Frame();
    }

    int CashObjects() {
        // The argument includes inactive objects. Idle bundles are inactive, so without it only
        // those handed out would be counted.
        return static_cast<int>(test.world().FindObjectsOfType<Products::Cash>(true).size());
    }
    static int Plays(HapticPreset preset) {
        // The recording keeps growing during a test, so callers compare with a count taken
        // beforehand.
        return static_cast<int>(std::ranges::count(Haptics().Plays(), preset));
    }

    /// Flies `product` under the holder to its origin; counts the landings. Returns the highest local height
    /// on the way.
    float FlyHome(Products::Product& product, int& landings) {
        // The callback holds a reference to the caller's counter, which therefore has to outlive
        // the flight.
        product.FlyTo(holder->transform(), Vector3{0.f}, Math::Identity, [&landings] { ++landings; });
        float highest = product.transform().LocalPosition().y;
        // These frames must cover the whole flight, because callers check the landing as soon as
        // this returns.
        for (int i = 0; i < 20; ++i) {
            test.Frame();
            highest = std::max(highest, product.transform().LocalPosition().y);
        }
        return highest;
    }

    PoolManager* pool = nullptr;
    GameObject* holder = nullptr;
};

TEST_F(ProductsTest, PoolMakesThirtyBundlesAheadAndHandsOutTheLastReturnedFirst) {
    EXPECT_EQ(pool->IdleCashCount(), PoolManager::kStartCashCount);
    EXPECT_EQ(CashObjects(), PoolManager::kStartCashCount);
    Products::Cash* bundle = pool->GetCash();
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(bundle->gameObject().ActiveSelf());
    EXPECT_EQ(bundle->transform().Parent(), &pool->transform());
    EXPECT_EQ(bundle->transform().LocalScale(), Vector3{1.f});
    EXPECT_EQ(bundle->Type(), Products::ProductType::Cash);
    EXPECT_EQ(bundle->Price, 0) << "a fresh bundle is worth nothing";
    EXPECT_EQ(pool->IdleCashCount(), PoolManager::kStartCashCount - 1);

    bundle->Price = 7;
    // Moved under another parent first, so that the return has to bring it back under the pool.
    bundle->transform().SetParent(&holder->transform(), true);
    pool->ReturnProduct(*bundle);
    EXPECT_FALSE(bundle->gameObject().ActiveSelf());
    EXPECT_EQ(bundle->transform().Parent(), &pool->transform());
    // The other 29 idle bundles were available too. Getting this same one back shows that the pool
    // works last in, first out.
    EXPECT_EQ(pool->GetCash(), bundle);
    EXPECT_EQ(bundle->Price, 7) << "the price stays until someone sets a new one";
    EXPECT_EQ(CashObjects(), PoolManager::kStartCashCount) << "no new bundles while idle ones are left";
}

TEST_F(ProductsTest, AnEmptyPoolMakesOneBundlePerRequest) {
    // Empties the pool. The bundles stay alive in the world, so the next request brings the total
    // to 31, not back to 1.
    for (int i = 0; i < PoolManager::kStartCashCount; ++i) pool->GetCash();
    EXPECT_EQ(pool->IdleCashCount(), 0);
    Products::Cash* extra = pool->GetCash();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(CashObjects(), PoolManager::kStartCashCount + 1);
    EXPECT_EQ(pool->IdleCashCount(), 0);
    // The additional bundle is kept for reuse like the others, so the pool stays larger after a
    // burst of demand.
    extra->ReturnToPool();
    EXPECT_EQ(pool->IdleCashCount(), 1);
}

TEST_F(ProductsTest, ReturningABundlePaysItsPriceWithALightVibration) {
    // A price of 0 takes the same path: the money stays as it was, yet it is saved, the vibration
    // plays and the bundle goes back.
    for (const int price : {7, 0}) {
        SCOPED_TRACE(price);
        // Read anew in each pass, since the second one starts with the money and vibrations the
        // first has left.
        const int before = global->Money();
        const int plays = Plays(HapticPreset::Selection);
        Products::Cash* bundle = pool->GetCash();
        bundle->Price = price;
        bundle->ReturnToPool();
        EXPECT_EQ(global->Money(), before + price);
        EXPECT_EQ(PlayerPrefs::GetInt("Money"), before + price);
        EXPECT_EQ(Plays(HapticPreset::Selection), plays + 1);
        EXPECT_EQ(pool->IdleCashCount(), PoolManager::kStartCashCount);
    }
}

TEST_F(ProductsTest, AProductAtRestHopsHigherTheFurtherItStartsAboveItsTarget) {
    struct Case {
        float height;
        float power;
    };
    // The power is 1 for a start level with or below the target and grows with the height above
    // it. From height 2 with power 2.5 the path is 2(1 - p) + 10p(1 - p), which peaks at 3.6 when
    // p = 0.4. From 0 the peak is 1, and from -1 it is about 0.56.
    for (const Case c : {Case{2.f, 2.5f}, Case{0.f, 1.f}, Case{-1.f, 1.f}}) {
        SCOPED_TRACE(c.height);
        Products::Cash* bundle = pool->GetCash();
        bundle->transform().SetPosition({0.f, c.height, 2.f});
        int landings = 0;
        const float highest = FlyHome(*bundle, landings);
        // One arc of `power` over the straight line from the start height down (or up) to 0.
        float expected = std::max(c.height, 0.f);
        for (float p = 0.f; p <= 1.f; p += 0.001f) {
            expected = std::max(expected, c.height * (1.f - p) + c.power * 4.f * p * (1.f - p));
        }
        // The flight is seen only once per frame and can step over the exact peak, hence the wide
        // tolerance.
        EXPECT_NEAR(highest, expected, 0.05f);
        EXPECT_EQ(landings, 1);
        EXPECT_EQ(bundle->transform().Parent(), &holder->transform());
        EXPECT_EQ(bundle->transform().LocalPosition(), Vector3{0.f}) << "set exactly on landing";
        EXPECT_NEAR(bundle->transform().LocalScale().x, 0.5f, 1e-5f) << "half its world size of 1";
    }
}

TEST_F(ProductsTest, AProductRedirectedInMidFlightGoesStraightToTheNewTarget) {
    Products::Cash* bundle = pool->GetCash();
    bundle->transform().SetPosition({0.f, 0.f, 3.f});
    int firstLandings = 0;
    bundle->FlyTo(holder->transform(), Vector3{0.f}, Math::Identity, [&firstLandings] { ++firstLandings; });
    // Far enough into the first flight for the bundle to be in the air, but before it lands.
    test.Frames(5);
    GameObject* other = test.Create("Other");
    other->transform().SetPosition({4.f, 0.f, 0.f});
    int landings = 0;
    // Each flight has its own counter, so the test can tell which callback ran. The second flight
    // replaces the first, whose callback is then dropped.
    bundle->FlyTo(other->transform(), Vector3{0.f}, Math::Identity, [&landings] { ++landings; });
    const float start = bundle->transform().Position().y;
    ASSERT_GT(start, 0.1f) << "redirected while in the air";
    float previous = start;
    for (int i = 0; i < 20; ++i) {
        test.Frame();
        const float y = bundle->transform().Position().y;
        // Height may only fall from here on. A second hop would raise it above the previous frame;
        // the small slack is for float rounding.
        EXPECT_LE(y, previous + 1e-5f) << "no new arc";
        previous = y;
    }
    EXPECT_EQ(firstLandings, 0);
    EXPECT_EQ(landings, 1);
    EXPECT_LT(Math::Distance(bundle->transform().Position(), other->transform().Position()), 1e-4f);
}

TEST_F(ProductsTest, PickUpLockReleasesAfterItsDelayInRealTime) {
    Products::Cash* quick = pool->GetCash();
    quick->SetCanBePickedUp(false);
    // Delays below 0.01 s release the lock within the call itself, without waiting for a frame.
    quick->AllowPickUp(0.005f);
    EXPECT_TRUE(quick->CanBePickedUp()) << "shorter than 0.01 s: at once";
    EXPECT_EQ(quick->transform().LocalScale(), Vector3{Products::Product::kRestScale});

    Products::Cash* delayed = pool->GetCash();
    delayed->SetCanBePickedUp(false);
    // Exactly at the limit, so this one does wait. The rest scale is set at the call and not at
    // the release.
    delayed->AllowPickUp(0.01f);
    EXPECT_FALSE(delayed->CanBePickedUp());
    EXPECT_EQ(delayed->transform().LocalScale(), Vector3{Products::Product::kRestScale});
    // Stops scaled time. The lock still opens in the next frame, so its delay has to run on
    // unscaled time.
    test.world().time().timeScale = 0.f;
    test.Frame();
    EXPECT_TRUE(delayed->CanBePickedUp()) << "the game's time scale does not hold it back";
    test.world().time().timeScale = 1.f;
}

TEST(ProductsListTest, CatalogueNeedsACashPairOfKnownKinds) {
    // There is no fixture here, and parsing checks builder names against the registered ones, so
    // the builders have to be registered first.
    RegisterBeachPrefabs();
    RegisterTradePrefabs();
    const nlohmann::json prefab = {{"name", "Cash"}, {"builder", "Cash"}, {"data", {{"type", 2}, {"model", {}}}}};
    struct Case {
        nlohmann::json asset;
        std::string message;
    };
    // Value 2 is Cash. An empty list and a list with only kind 3 both fail for want of a Cash
    // pair, while 9 fails earlier as no kind at all. The last row has its Cash pair but an unknown
    // builder inside, so the error must give the full path down to that field.
    const Case cases[] = {
        {{{"products", nlohmann::json::array()}}, "field 'products': needs a pair for Cash"},
        {{{"products", {{{"type", 3}, {"data", {{"type", 3}, {"prefab", prefab}}}}}}},
         "field 'products': needs a pair for Cash"},
        {{{"products", {{{"type", 9}, {"data", {{"type", 2}, {"prefab", prefab}}}}}}},
         "field 'products[0].type': no product kind has the value 9"},
        {{{"products", {{{"type", 2}, {"data", {{"type", 2}, {"prefab", {{"name", "Cash"}, {"builder", "Coin"}}}}}}}}},
         "field 'products[0].data.prefab.builder': unknown builder 'Coin'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset.dump());
        try {
            ProductsList::Parse(AssetReader("assets/Data/ProductsList.json", c.asset));
            // Reached only if Parse accepts the bad asset. Without this line such a case would
            // pass unnoticed.
            ADD_FAILURE() << "no AssetError";
        } catch (const AssetError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    const ProductData* cash = ProductsList::Instance().GetDataByType(Products::ProductType::Cash);
    ASSERT_NE(cash, nullptr) << "the game's catalogue";
    EXPECT_EQ(cash->Type(), Products::ProductType::Cash);
    // A kind without an entry gives null and not an error, so callers have to check the result.
    EXPECT_EQ(ProductsList::Instance().GetDataByType(Products::ProductType::Drink), nullptr);
}

}  // namespace
