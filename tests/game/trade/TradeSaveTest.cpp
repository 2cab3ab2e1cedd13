// The shop counter and the cash grid kept in the save: written as they change, back in place at the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hunting/TreasureManager.h"
#include "game/trade/SavedLists.h"
#include "tests/game/hunting/HuntFixture.h"
#include "tests/game/trade/TradeFixture.h"

namespace {

// Checks that the counter, the backpack and the cash grid write their lists to PlayerPrefs on each
// change and rebuild from them at the start. A test sets the saved text first, then builds the
// shop and runs frames, since the save is read in those frames. Reading alone does not rewrite the
// text, so bad entries remain until the first real change. Saved kinds are matched by name with
// the templates of the TreasureManager.
class TradeSaveTest : public TradeTest {
protected:
    TradeSaveTest() {
        manager = test.Create("TreasureManager")->AddComponent<TreasureManager>();
        manager->trash = {TreasureTemplate("Coin", 5)};
        manager->precious = {TreasureTemplate("Ring", 40)};
        pool = MakePool();
        // Subscribed before a shop exists, so deliveries announced while the save is read are
        // counted too.
        delivered = Backpack::OnDelivered.Subscribe([this](int count) { called += count; });
    }
    // OnDelivered is static and outlives the test, while the callback holds this fixture.
    ~TradeSaveTest() override { Backpack::OnDelivered.Unsubscribe(delivered); }

    /// Builds the shop (one display point) with its grid and runs the frames in which they read the save.
    void Start() {
        MakeShop(1);
        grid = shop->CashContainer();
        test.Frames(3);
    }
    std::vector<int> GridPrices() const {
        std::vector<int> prices;
        for (const Handle<Products::Product>& product : grid->Products()) {
            const auto* bundle = dynamic_cast<const Products::Cash*>(product.Get());
            // A bundle that is gone, or a product that is not cash, shows up as -1 instead of
            // shortening the list.
            prices.push_back(bundle ? bundle->Price : -1);
        }
        return prices;
    }

    TreasureManager* manager = nullptr;
    PoolManager* pool = nullptr;
    CashContainer* grid = nullptr;
    Notification<int>::Token delivered = 0;
    int called = 0;
};

TEST_F(TradeSaveTest, SavedCounterStandsOnItsSpotsAtStartAndCallsCustomers) {
    // "Ghost" has no template. The prices 6 and 41 differ from the templates' 5 and 40, so the
    // test can tell that they come from the save.
    const std::string saved =
        R"([{"kind":"Coin","price":6},{"kind":"Ghost","price":1},{"kind":"Ring","price":41}])";
    PlayerPrefs::SetString(Shop::kSaveKey, saved);
    ::testing::internal::CaptureStderr();
    Start();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "sandscan: saved \"Counter\": no treasure \"Ghost\"; left out\n");

    // The remaining entries close up: 6 gets the only display point, and 41, now at index 1, gets
    // the shop's own position.
    ASSERT_EQ(CounterPrices(), (std::vector<int>{6, 41}));
    const Treasure& first = *shop->Treasures()[0];
    EXPECT_EQ(first.gameObject().Name(), "Coin");
    EXPECT_NEAR(Math::Distance(first.transform().Position(), shop->points[0]->transform().Position()), 0.f, 1e-4f);
    EXPECT_NEAR(Math::Distance(shop->Treasures()[1]->transform().Position(), kShopPosition), 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(first.transform().LocalScale().x, first.ScaleForShop());
    EXPECT_EQ(called, 2) << "customers come for what stands on the counter";
    EXPECT_EQ(PlayerPrefs::GetString(Shop::kSaveKey), saved) << "untouched until the counter changes";

    // The first change writes the whole list again, which is when the "Ghost" entry disappears.
    // The kind written is the object's name.
    shop->PlayerAddItem(*MakeTreasure(7));
    EXPECT_EQ(PlayerPrefs::GetString(Shop::kSaveKey),
              R"([{"kind":"Coin","price":6},{"kind":"Ring","price":41},{"kind":"Treasure7","price":7}])");
    // A handle and not a pointer, so it can still be asked after the treasure has been destroyed.
    // That happens by the end of the next frame.
    const Handle<Treasure> sold = shop->Treasures().back();
    EXPECT_EQ(shop->VisitorBuyItem(), 7);
    EXPECT_EQ(shop->VisitorBuyItem(), 41);
    EXPECT_EQ(PlayerPrefs::GetString(Shop::kSaveKey), R"([{"kind":"Coin","price":6}])");
    test.Frame();
    EXPECT_FALSE(sold) << "a sold treasure is destroyed, not kept hidden";
}

TEST_F(TradeSaveTest, UnreadableCounterPlacesNothingAndStaysUntilTheCounterChanges) {
    // Cut off in the middle, so it cannot be parsed at all, unlike a list with some bad entries.
    PlayerPrefs::SetString(Shop::kSaveKey, "{\"kind\":");
    ::testing::internal::CaptureStderr();
    Start();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("\"Counter\": not a list"), std::string::npos);
    EXPECT_TRUE(shop->Treasures().empty());
    EXPECT_EQ(called, 0);
    EXPECT_EQ(PlayerPrefs::GetString(Shop::kSaveKey), "{\"kind\":");
    shop->PlayerAddItem(*MakeTreasure(3));
    EXPECT_EQ(PlayerPrefs::GetString(Shop::kSaveKey), R"([{"kind":"Treasure3","price":3}])");
}

TEST_F(TradeSaveTest, EmptyingMovesEachTreasureFromTheSavedBackpackToTheSavedCounter) {
    Start();
    MakeBackpack(3);
    test.Frames(3);
    for (int price : {1, 2, 3}) backpack->AddItemToBackpack(*MakeTreasure(price));
    EXPECT_EQ(PlayerPrefs::GetString(Backpack::kSaveKey),
              R"([{"kind":"Treasure1","price":1},{"kind":"Treasure2","price":2},{"kind":"Treasure3","price":3}])");
    // Returns once the first treasure has left, so the counter's save can be checked with only one
    // entry in it.
    EnterShop();
    EXPECT_EQ(PlayerPrefs::GetString(Shop::kSaveKey), R"([{"kind":"Treasure3","price":3}])");
    test.Seconds(0.5f);
    // The backpack gives up its last treasure first, so 1, 2, 3 arrive on the counter as 3, 2, 1.
    EXPECT_EQ(PlayerPrefs::GetString(Backpack::kSaveKey), "[]");
    EXPECT_EQ(PlayerPrefs::GetString(Shop::kSaveKey),
              R"([{"kind":"Treasure3","price":3},{"kind":"Treasure2","price":2},{"kind":"Treasure1","price":1}])");
}

TEST_F(TradeSaveTest, SavedBundlesLieInTheGridAtStartInsteadOfTheStartFill) {
    // Entries 2 and 3 are bad, counting from 0. The message names the first one and covers the
    // other with "(and more)".
    PlayerPrefs::SetString(CashContainer::kSaveKey, R"([5,3,"x",-1,3])");
    MakeShop(1);
    grid = shop->CashContainer();
    // Start() is not used here because this has to be set before the first frame. Three bundles in
    // the grid, and not four, show that the save has replaced the start fill.
    grid->startMoneyCont = 4;
    ::testing::internal::CaptureStderr();
    test.Frames(6);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "sandscan: saved \"CashGrid\": entry 2 is not a price (and more); left out\n");
    EXPECT_EQ(GridPrices(), (std::vector<int>{5, 3, 3}));
    for (int i = 0; i < 3; ++i) {
        const Products::Product& bundle = *grid->Products()[static_cast<size_t>(i)];
        EXPECT_TRUE(bundle.CanBePickedUp());
        EXPECT_NEAR(Math::Distance(bundle.transform().LocalPosition(), grid->CellPosition(i)), 0.f, 1e-4f);
    }
    EXPECT_EQ(PlayerPrefs::GetString(CashContainer::kSaveKey), R"([5,3,"x",-1,3])");
}

// A customer's payment is saved from its purchase; a bundle leaves the save as its price reaches the money.
TEST_F(TradeSaveTest, TheGridSavesWhatIsOwedAndWhatIsTakenUntilItIsCredited) {
    Start();
    EXPECT_FALSE(PlayerPrefs::HasKey(CashContainer::kSaveKey)) << "no key before the grid changes";
    // Two bundles of price 4 are owed. They are saved before any bundle exists, so a payment is
    // not lost if the game ends while it is on its way.
    grid->Promise(2, 4);
    EXPECT_EQ(PlayerPrefs::GetString(CashContainer::kSaveKey), "[4,4]");
    for (int i = 0; i < 2; ++i) {
        Products::Cash* bundle = pool->GetCash();
        bundle->Price = 4;
        // Each bundle paid in takes the place of one that was owed. Counting it in addition would
        // give three entries after the first.
        grid->PayIn(*bundle);
        EXPECT_EQ(PlayerPrefs::GetString(CashContainer::kSaveKey), "[4,4]") << "bundle " << i << " paid in";
    }
    test.Seconds(1.f);
    Products::Cash* taken = grid->GetProduct();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(PlayerPrefs::GetString(CashContainer::kSaveKey), "[4,4]") << "taken, not yet credited";
    // The money is credited and the entry removed together: until then the 4 is in the list, and
    // afterwards it is in "Money".
    taken->ReturnToPool();
    EXPECT_EQ(PlayerPrefs::GetString(CashContainer::kSaveKey), "[4]");
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 4);
    grid->GetProduct()->ReturnToPool();
    EXPECT_EQ(PlayerPrefs::GetString(CashContainer::kSaveKey), "[]");
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 8);
}

TEST(SavedListsTest, PricesReadBackAndBadEntriesAreLeftOut) {
    std::vector<std::string> problems;
    // 2147483647 is the largest int, so the upper limit itself must survive the round trip.
    EXPECT_EQ(SavedLists::ReadPrices(SavedLists::WritePrices({0, 7, 2'147'483'647}), problems),
              (std::vector<int>{0, 7, 2'147'483'647}));
    EXPECT_TRUE(problems.empty());
    struct Case {
        const char* text;
        size_t kept, problems;
    };
    // Text that is no list counts as one problem, and an empty list as none. In the mixed row only
    // 3 is kept: the fraction, the string, null, the value one above the int limit and the
    // negative number are a problem each. An object with a price is not accepted either, as this
    // format holds bare numbers.
    const Case cases[] = {
        {"", 0, 1}, {"{}", 0, 1}, {"[]", 0, 0}, {"[1.5,\"2\",null,2147483648,-1,3]", 1, 5}, {"[[1],{\"price\":1}]", 0, 2},
    };
    for (const Case& c : cases) {
        // Cleared so that each row is compared with its own problems only.
        problems.clear();
        EXPECT_EQ(SavedLists::ReadPrices(c.text, problems).size(), c.kept) << c.text;
        EXPECT_EQ(problems.size(), c.problems) << c.text;
    }
}

}  // namespace
