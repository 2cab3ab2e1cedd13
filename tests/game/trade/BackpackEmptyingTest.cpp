// The backpack's emptying at the shop, driven through the real trigger contacts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "game/monetisation/AdsManager.h"
#include "tests/game/trade/TradeFixture.h"

namespace {

// Puts a shop, a backpack of capacity 3 and an ads manager in one world and records what
// Backpack::OnDelivered reports. The constructor waits out the first ad gap, so an emptying that
// offers an interstitial can have it shown at once.
class BackpackEmptyingTest : public TradeTest {
protected:
    BackpackEmptyingTest() {
        Application::SetDevelopmentMode(false);
        MakeShop(6);
        MakeBackpack(3);
        ads = test.Create("AdsManager")->AddComponent<AdsManager>();
        deliveredToken = Backpack::OnDelivered.Subscribe([this](int count) { delivered.push_back(count); });
        test.Frame();
        // Past the first interstitial gap, in big steps.
        while (ads->Timer() <= AdsManager::kFirstInterstitialGap) test.Frame(0.25f);
    }
    // OnDelivered is static and its callback captures this fixture, so a subscription left behind
    // would call into a destroyed object.
    ~BackpackEmptyingTest() override { Backpack::OnDelivered.Unsubscribe(deliveredToken); }

    void Fill(const std::vector<int>& prices) {
        for (int price : prices) backpack->AddItemToBackpack(*MakeTreasure(price));
    }
    /// An interstitial was shown: the gap shrank from its first value.
    bool InterstitialShown() const { return ads->TimerAdsLimit() < AdsManager::kFirstInterstitialGap; }

    AdsManager* ads = nullptr;
    std::vector<int> delivered;
    Notification<int>::Token deliveredToken = 0;
};

TEST_F(BackpackEmptyingTest, EmptiesLastInFirstOutAndSwitchesTheDetectorBackOn) {
    // Three treasures reach the capacity of 3, and that is what switches the detector off before
    // the shop is entered.
    Fill({3, 25, 2});
    ASSERT_FALSE(detector->gameObject().ActiveSelf());
    EnterShop();
    EXPECT_EQ(CounterPrices(), (std::vector<int>{2}));
    // The first treasure moves on entry and the others follow at about 0.1 and 0.2 s, so the
    // checks at 0.05, 0.15 and 0.25 s see one, two and three. The pass at 0.3 s finds the list
    // empty and ends the routine, which the check at 0.35 s sees.
    test.Seconds(0.05f);
    EXPECT_EQ(CounterPrices(), (std::vector<int>{2})) << "one treasure every 0.1 s";
    test.Seconds(0.1f);
    EXPECT_EQ(CounterPrices(), (std::vector<int>{2, 25}));
    test.Seconds(0.1f);
    EXPECT_EQ(CounterPrices(), (std::vector<int>{2, 25, 3}));
    EXPECT_EQ(backpack->Count(), 0);
    EXPECT_FALSE(detector->gameObject().ActiveSelf()) << "the routine ends at its next pass";
    EXPECT_TRUE(delivered.empty());
    test.Seconds(0.1f);
    EXPECT_TRUE(detector->gameObject().ActiveSelf());
    EXPECT_EQ(delivered, (std::vector<int>{3}));
    EXPECT_TRUE(InterstitialShown());
    EXPECT_EQ(ads->InterstitialPlacement(), AdsManager::kInterstitialPlacement);
}

TEST_F(BackpackEmptyingTest, EmptyBackpackSwitchesTheDetectorOnWithoutCustomersOrAd) {
    // Switched off by hand, since an empty backpack wouldn't have done it; otherwise the check
    // below would hold without any emptying.
    detector->gameObject().SetActive(false);
    EnterShop();
    test.Seconds(0.3f);
    EXPECT_TRUE(detector->gameObject().ActiveSelf());
    EXPECT_TRUE(delivered.empty());
    EXPECT_FALSE(InterstitialShown());
}

TEST_F(BackpackEmptyingTest, StayingInsideStartsNoSecondEmptying) {
    Fill({4});
    EnterShop();
    test.Seconds(0.3f);
    // Shows that the first routine is over, so the treasure added next can't be picked up by it.
    ASSERT_EQ(delivered, (std::vector<int>{1}));
    backpack->AddItemToBackpack(*MakeTreasure(9));
    test.Seconds(0.5f);
    EXPECT_EQ(backpack->Count(), 1) << "only a new entry empties it";
    LeaveShop();
    EnterShop();
    test.Seconds(0.2f);
    EXPECT_EQ(backpack->Count(), 0);
    EXPECT_EQ(delivered, (std::vector<int>{1, 1}));
}

TEST_F(BackpackEmptyingTest, LeavingMidwayGoesOnAndReenteringStartsASecondRoutineOnTheSameList) {
    backpack->capacity = 5;
    Fill({1, 2, 3, 4, 5});
    EnterShop();
    LeaveShop();  // the first routine goes on
    test.Seconds(0.1f);
    EXPECT_EQ(CounterPrices(), (std::vector<int>{5, 4}));
    EnterShop();  // a second routine, taking from the same list
    test.Seconds(0.4f);
    EXPECT_EQ(CounterPrices(), (std::vector<int>{5, 4, 3, 2, 1}));
    // Each routine calls customers for what it moved itself; the second ad offer finds the gap not yet over.
    ASSERT_EQ(delivered.size(), 2u);
    // How the five are split depends on how the two routines interleave, so just the sum and a
    // share for each are fixed.
    EXPECT_EQ(delivered[0] + delivered[1], 5);
    EXPECT_GE(delivered[0], 1);
    EXPECT_GE(delivered[1], 1);
    EXPECT_FLOAT_EQ(ads->TimerAdsLimit(), AdsManager::kFirstInterstitialGap * AdsManager::kGapShrink);
}

TEST_F(BackpackEmptyingTest, ATreasureGoneWhileCarriedIsSkipped) {
    Fill({1, 2, 3});
    Treasure* gone = MakeTreasure(4);
    // Three treasures already fill the backpack, so the capacity grows before the fourth goes in.
    // Being the last added, the destroyed one is the first the routine meets.
    backpack->capacity = 4;
    backpack->AddItemToBackpack(*gone);
    test.world().Destroy(&gone->gameObject());
    test.Frame();
    EnterShop();
    // Long enough for three treasures and the closing pass at 0.3 s. If the missing one used up a
    // 0.1 s turn, the routine would end at about 0.4 s and nothing would be delivered yet.
    test.Seconds(0.35f);
    EXPECT_EQ(CounterPrices(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(delivered, (std::vector<int>{3}));
}

TEST_F(BackpackEmptyingTest, WithoutAShopTheTreasuresStayCarried) {
    Fill({6, 7});
    test.world().Destroy(&shop->gameObject());
    test.Frame();
    backpack->transform().SetPosition(kStorePosition);
    // A running routine would have moved both treasures within about 0.1 s.
    test.Seconds(0.5f);
    EXPECT_EQ(backpack->Count(), 2);
    EXPECT_TRUE(delivered.empty());
}

}  // namespace
