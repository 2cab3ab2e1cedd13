/*
 * Checks how a customer splits its price into bundles and how it makes its round from the bus to
 * the counter, the container and back into the pool. The split is a pure calculation tested from a
 * table. The other tests run in the fixture's world: they build a manager with one customer, stock
 * the counter, call StartCustomers and wait for one state after another. The waits must follow the
 * order of the round, since each continues from where the last one stopped. Tests about payment
 * also set up the cash pool and read the container or the save.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"
#include "game/core/GlobalManager.h"
#include "tests/game/population/PopulationFixture.h"

namespace {

using State = AICustomer::State;

// The value is the worth of one bundle, so bundles * value is what gets paid, which can exceed the
// price.
struct Split {
    float price;
    int bundles;
    int value;
};

class BundleSplitTest : public ::testing::TestWithParam<Split> {};

// Limits belong to the smaller count; each bundle's worth is rounded up.
TEST_P(BundleSplitTest, PriceIsPaidInWholeBundlesOfEqualWorth) {
    const Split& split = GetParam();
    EXPECT_EQ(AICustomer::BundleCount(split.price), split.bundles) << split.price;
    EXPECT_EQ(AICustomer::BundleValue(split.price), split.value) << split.price;
}

// The prices sit in pairs around the limits: 5 and 6, 20 and 21, 100 and 101, 200 and 201. A price
// of 7 makes two bundles of 3.5 rounded up to 4, so 8 is paid.
INSTANTIATE_TEST_SUITE_P(Prices, BundleSplitTest,
                         ::testing::Values(Split{1, 1, 1}, Split{5, 1, 5}, Split{6, 2, 3}, Split{7, 2, 4},
                                           Split{20, 2, 10}, Split{21, 3, 7}, Split{100, 3, 34}, Split{101, 4, 26},
                                           Split{200, 4, 50}, Split{201, 5, 41}, Split{1000, 5, 200}),
                         [](const ::testing::TestParamInfo<Split>& split) {
                             // Test names may hold just letters, digits and underscores and must
                             // be unique, so the price is written as a whole number.
                             return "Price" + std::to_string(static_cast<int>(split.param.price));
                         });

class AICustomerTest : public PopulationTest {
protected:
    AICustomer& First() { return *manager->Customers()[0]; }
    /// Lets the first customer out of the bus and waits until it is in `state`.
    bool RunUntilState(State state, float seconds) {
        return RunUntil([&] { return First().CurrentState() == state; }, seconds);
    }
};

TEST_F(AICustomerTest, WalksToTheCounterTurnsToTheShopThenBuysAndLeavesPastTheContainer) {
    MakeManager(1);
    // Two pieces are stocked so that exactly one being left marks the moment of the purchase.
    Stock(2, 7);
    manager->StartCustomers(1);
    ASSERT_TRUE(RunUntilState(State::ToCounter, 3.f));
    ASSERT_TRUE(RunUntilState(State::Buying, 10.f));
    AICustomer& customer = First();
    EXPECT_LT(Math::Distance(customer.transform().Position(), kShopPoint), 1.5f);
    EXPECT_FALSE(customer.IsMove());
    const float arrived = test.world().time().time;
    ASSERT_TRUE(RunUntil([&] { return shop->Treasures().size() == 1u; }, 1.f));
    const float turned = test.world().time().time - arrived;
    EXPECT_GE(turned, AICustomer::kTurnTime - 1e-4f) << "the customer buys only once it has turned";
    // The upper bound of two frames shows that the purchase follows the turn at once. Without it a
    // customer that dawdles would pass.
    EXPECT_LT(turned, AICustomer::kTurnTime + 2 * TestWorld::kFrameTime);
    EXPECT_FLOAT_EQ(customer.Price(), 7.f);
    const Vector3 facing = customer.transform().Forward();
    const Vector3 toShop = Math::Normalized(kShopPosition - customer.transform().Position());
    // The facing is compared on the ground alone, since the shop's height has no part in the turn.
    EXPECT_GT(facing.x * toShop.x + facing.z * toShop.z, 0.99f);
    EXPECT_EQ(customer.CurrentState(), State::ToContainer);
    // Leaving begins at the container, so the position is read in the frame in which the state
    // changes.
    ASSERT_TRUE(RunUntilState(State::Leaving, 10.f));
    EXPECT_LT(Math::Distance(customer.transform().Position(), kContainerPoint), 1.5f);
    ASSERT_TRUE(RunUntilState(State::Pooled, 10.f));
    EXPECT_LT(Math::Distance(customer.transform().Position(), kCustomerPoint), 1.5f);
    EXPECT_TRUE(manager->ActiveCustomers().empty());
}

TEST_F(AICustomerTest, PaysThePriceInBundlesFromWhereItWalks) {
    MakePool();
    MakeManager(1);
    Stock(1, 7);
    manager->StartCustomers(1);
    ASSERT_TRUE(RunUntilState(State::Leaving, 15.f));
    // The bundles are handed over one after another while the customer walks on, so the count is
    // taken half a second later. For a price of 7 it is two bundles of 4.
    test.Seconds(0.5f);
    ASSERT_EQ(container->Products().size(), 2u);
    EXPECT_EQ(Paid(), 8);
    for (const Handle<Products::Product>& bundle : container->Products()) {
        EXPECT_EQ(bundle->transform().Parent(), &container->transform());
    }
}

// Back at the customer point before the last bundles left its hand: they are paid all the same.
TEST_F(AICustomerTest, CustomerBackBeforeItHasPaidPaysTheRest) {
    // With the container 0.7 from the customer point the walk back takes almost no time, which
    // makes the customer arrive with bundles still unpaid.
    container->transform().SetPosition(kCustomerPoint + Vector3{0.7f, 0.f, 0.f});
    MakePool();
    MakeManager(1);
    Stock(1, 1000);
    manager->StartCustomers(1);
    ASSERT_TRUE(RunUntilState(State::Leaving, 15.f));
    const float left = test.world().time().time;
    ASSERT_TRUE(RunUntilState(State::Pooled, 5.f));
    // This guards the setup: had the walk lasted five pay intervals, the ordinary payments would
    // be done and the counts below would prove nothing about the rest.
    EXPECT_LT(test.world().time().time - left, 5 * AICustomer::kPayInterval) << "the walk is shorter than the paying";
    // No time passes between the pooled state and this count, so the outstanding bundles must have
    // been handed over by the time the customer is pooled. 1000 splits into five of 200.
    EXPECT_EQ(container->Products().size(), 5u);
    EXPECT_EQ(Paid(), 1000);
}

// The money in the save: on the counter, then the bundles promised and paid, then the money they credit. A
// kill at any frame finds all of it; the sale adds only the rounding up of the bundles.
int SavedWorth() {
    int worth = PlayerPrefs::GetInt("Money");
    // A key that has not been written reads as an empty list, so it adds nothing. The counter
    // stores objects with a price, the container plain numbers.
    const auto counter = nlohmann::json::parse(PlayerPrefs::GetString(Shop::kSaveKey, "[]"));
    for (const auto& treasure : counter) worth += treasure["price"].get<int>();
    for (const auto& bundle : nlohmann::json::parse(PlayerPrefs::GetString(CashContainer::kSaveKey, "[]"))) {
        worth += bundle.get<int>();
    }
    return worth;
}

TEST_F(AICustomerTest, ThePriceMovesFromTheSavedCounterToTheSavedGridAndOnToTheMoney) {
    test.Create("GlobalManager")->AddComponent<GlobalManager>();
    MakePool();
    MakeManager(1);
    test.Frames(2);
    Stock(1, 7);
    ASSERT_EQ(SavedWorth(), 7);
    manager->StartCustomers(1);
    Products::Cash* taken = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The sum is checked at each step of the wait. It is 7 while the piece is on the
            // counter and 8 once it has become two bundles of 4. Anything lower means money lost,
            // anything higher money saved twice.
            const int worth = SavedWorth();
            EXPECT_TRUE(worth == 7 || worth == 8) << worth << " at " << test.world().time().time << " s";
            // A bundle is taken as soon as both lie in the container. If GetProduct gives none,
            // the wait goes on and asks again at the next step.
            if (container->Products().size() == 2u) taken = container->GetProduct();
            return taken != nullptr;
        },
        20.f));
    EXPECT_EQ(PlayerPrefs::GetString(Shop::kSaveKey), "[]");
    EXPECT_EQ(PlayerPrefs::GetString(CashContainer::kSaveKey), "[4,4]") << "the taken bundle is kept until credited";
    // Returning the bundle credits it. The sum stays at 8 because the entry leaves the saved list
    // as the money grows.
    taken->ReturnToPool();
    EXPECT_EQ(SavedWorth(), 8);
    test.Seconds(0.5f);
    ASSERT_NE(taken = container->GetProduct(), nullptr);
    taken->ReturnToPool();
    EXPECT_EQ(PlayerPrefs::GetString(CashContainer::kSaveKey), "[]");
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 8);
}

TEST_F(AICustomerTest, EmptyCounterSendsTheCustomerStraightBack) {
    MakeManager(1);
    manager->StartCustomers(1);
    ASSERT_TRUE(RunUntilState(State::Buying, 10.f));
    // The wait must cover the turn and the attempt to buy, yet end before the customer is back in
    // the pool.
    test.Seconds(0.35f);
    // With nothing bought there is nothing to pay, so the container is skipped and the price stays
    // 0.
    EXPECT_EQ(First().CurrentState(), State::Leaving);
    EXPECT_FLOAT_EQ(First().Price(), 0.f);
    ASSERT_TRUE(RunUntilState(State::Pooled, 10.f));
    EXPECT_TRUE(container->Products().empty());
}

TEST_F(AICustomerTest, PooledCustomerSetsOutForTheCounterAgainWhenSwitchedOn) {
    MakeManager(1);
    manager->StartCustomers(1);
    ASSERT_TRUE(RunUntilState(State::Buying, 10.f));
    ASSERT_TRUE(RunUntilState(State::Pooled, 10.f));
    // The customer is pooled before the bus has driven off. Waiting until it is parked makes the
    // second call a batch of its own.
    ASSERT_TRUE(RunUntil([&] { return Parked(); }, 5.f));
    const Vector3 start = First().transform().Position();
    manager->StartCustomers(1);
    ASSERT_TRUE(RunUntil([&] { return First().gameObject().ActiveSelf(); }, 3.f));
    EXPECT_EQ(First().CurrentState(), State::ToCounter);
    test.Seconds(0.5f);
    EXPECT_TRUE(First().IsMove());
    EXPECT_LT(Math::Distance(First().transform().Position(), kShopPoint), Math::Distance(start, kShopPoint));
}

// A shop point inside a block, far from any walkable ground: the walk gives up after its longest time, the
// customer buys where it stands, and the batch ends with the bus parked.
TEST_F(AICustomerTest, UnreachableCounterStillEndsTheBatch) {
    GameObject* block = Point("Block", kShopPoint);
    // The block reaches 3 units from the shop point on each side, so a customer stopped at its
    // edge is still more than 2 away.
    block->AddComponent<BoxCollider>()->size = {6.f, 2.f, 6.f};
    MakeManager(1, CustomerTemplate(4.f));
    Stock(1, 30);
    manager->StartCustomers(1);
    ASSERT_TRUE(RunUntilState(State::ToCounter, 3.f));
    // The walk is given up after 4 seconds, the value handed to the template, so 4.5 leaves a
    // small margin.
    ASSERT_TRUE(RunUntilState(State::Buying, 4.5f));
    EXPECT_GT(Math::Distance(First().transform().Position(), kShopPoint), 2.f);
    ASSERT_TRUE(RunUntil([&] { return Parked(); }, 30.f));
    EXPECT_TRUE(shop->Treasures().empty());
    EXPECT_EQ(First().CurrentState(), State::Pooled);
}

// A customer point off the ground: the customer gives up on reaching it and is put back there when pooled.
TEST_F(AICustomerTest, CustomerThatCannotReachTheCustomerPointIsPooledThereAllTheSame) {
    MakeManager(1, CustomerTemplate(5.f));
    // The point is moved before the batch starts, so it lies out of reach for the whole round.
    shop->customerPoint->transform().SetPosition({0.f, 0.f, -40.f});
    manager->StartCustomers(1);
    ASSERT_TRUE(RunUntil([&] { return Parked(); }, 60.f));
    EXPECT_EQ(First().CurrentState(), State::Pooled);
    // The exact match shows that the customer was placed there: a walk that was given up would end
    // somewhere short of the point.
    EXPECT_FLOAT_EQ(First().transform().Position().z, -40.f);
}

}  // namespace
