/*
 * Follows the customers' bus through a batch: it arrives, opens, unloads, waits until the last
 * customer is back, closes, leaves and parks. Tests start a batch with StartCustomers or with the
 * delivery event and then step the world until a phase or a count is reached. The bus, its doors
 * and the customer pool are shared by overlapping requests, so a second call is tried in each
 * phase. The remaining tests cover requests that must leave the bus parked, the draws of sunbeds
 * and textures, and the single instance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/trade/Backpack.h"
#include "tests/game/population/PopulationFixture.h"

namespace {

using BusState = AIManager::BusState;

class AIManagerTest : public PopulationTest {};

TEST_F(AIManagerTest, PoolWaitsSwitchedOffAtTheCustomerPoint) {
    MakeManager(3);
    ASSERT_EQ(manager->Customers().size(), 3u);
    for (const Handle<AICustomer>& customer : manager->Customers()) {
        EXPECT_FALSE(customer->gameObject().ActiveSelf());
        EXPECT_EQ(customer->CurrentState(), AICustomer::State::Pooled);
        EXPECT_FLOAT_EQ(customer->transform().Position().x, kCustomerPoint.x);
        EXPECT_FLOAT_EQ(customer->transform().Position().z, kCustomerPoint.z);
    }
    EXPECT_TRUE(Parked());
    EXPECT_FALSE(busObject->ActiveSelf());
}

TEST_F(AIManagerTest, BusBringsAtMostThePoolOneCustomerEveryFiftyFrames) {
    MakeManager(2);
    const float called = test.world().time().time;
    // Three are requested from a pool of two, so the batch has to be cut down to two.
    manager->StartCustomers(3);
    EXPECT_TRUE(busObject->ActiveSelf());
    EXPECT_EQ(manager->CurrentBusState(), BusState::Arriving);
    // The wait ends just after the arrival, when the bus already stands at the customer point and
    // the doors have begun to open.
    test.Seconds(1.02f);
    EXPECT_EQ(manager->CurrentBusState(), BusState::Opening);
    EXPECT_FLOAT_EQ(busObject->transform().Position().z, kCustomerPoint.z);
    float firstAt = 0.f;
    int firstFrame = 0;
    ASSERT_TRUE(RunUntil([&] { return ActiveCustomers() == 1; }, 1.f));
    firstAt = test.world().time().time - called;
    firstFrame = test.world().time().frameCount;
    // The first customer is due at the arrival time plus the door time. The tolerance of one and a
    // half frames covers the stepping of the clock.
    EXPECT_NEAR(firstAt, AIManager::kArriveTime + AIManager::kDoorsTime, 1.5f * TestWorld::kFrameTime)
        << "the first customer leaves the bus as soon as its doors are open";
    EXPECT_EQ(manager->CurrentBusState(), BusState::Unloading);
    EXPECT_FLOAT_EQ(DoorsOpening(), AIManager::kDoorsTravel);
    ASSERT_TRUE(RunUntil([&] { return ActiveCustomers() == 2; }, 2.f));
    // The gap is counted in frames, so the comparison can be exact.
    EXPECT_EQ(test.world().time().frameCount - firstFrame, AIManager::kCustomerIntervalFrames);
    EXPECT_EQ(manager->CurrentBusState(), BusState::Waiting);
    // A further second gives a third customer the chance to appear.
    test.Seconds(1.f);
    EXPECT_EQ(manager->ActiveCustomers().size(), 2u) << "a request beyond the pool brings the pool";
}

TEST_F(AIManagerTest, BusLeavesAfterTheLastCustomerIsBackAndParksWhereItStarted) {
    MakeManager(2);
    Stock(1, 7);
    manager->StartCustomers(2);
    ASSERT_TRUE(RunUntil([&] { return manager->CurrentBusState() == BusState::Waiting; }, 5.f));
    std::vector<float> backAt;
    ASSERT_TRUE(RunUntil(
        [&] {
            // A return shows as a drop in the sum of active and recorded customers: 2 + 0 records
            // nothing, 1 + 0 records the first, 1 + 1 nothing, 0 + 1 the second. It is noted
            // before the bus state is read, so a return in the last step still counts.
            if (manager->ActiveCustomers().size() + backAt.size() < 2) backAt.push_back(test.world().time().time);
            return manager->CurrentBusState() != BusState::Waiting;
        },
        30.f));
    // Two entries mean that both were back by the time the bus stopped waiting.
    ASSERT_EQ(backAt.size(), 2u);
    EXPECT_EQ(manager->CurrentBusState(), BusState::Closing) << "the bus leaves right after the last one is back";
    EXPECT_TRUE(busObject->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return manager->CurrentBusState() == BusState::Leaving; }, 0.6f));
    EXPECT_NEAR(DoorsOpening(), 0.f, 1e-5f);
    ASSERT_TRUE(RunUntil([&] { return Parked(); }, 2.1f));
    EXPECT_FALSE(busObject->ActiveSelf());
    // The match is exact, so the bus is where it began and small errors cannot add up from batch
    // to batch.
    EXPECT_EQ(busObject->transform().Position(), kBusPosition);
    EXPECT_NEAR(DoorsOpening(), 0.f, 1e-5f);
    EXPECT_EQ(ActiveCustomers(), 0);
}

// The text also serves as the test's name, so it must be unique and consist of letters and digits.
// The function is polled until it reports the phase.
struct SecondCall {
    const char* when;
    std::function<bool(const AIManager&)> reached;
};

class AIManagerSecondCallTest : public AIManagerTest, public ::testing::WithParamInterface<SecondCall> {};

// A request in any phase of a running batch is served in full; the doors never open beyond one travel, and the
// bus ends parked with them closed.
TEST_P(AIManagerSecondCallTest, SecondRequestIsServedAndTheBusStaysWhole) {
    MakeManager(3);
    // Four pieces match two requests of two customers with one purchase each, so an empty counter
    // means that both were served in full.
    Stock(4, 10);
    manager->StartCustomers(2);
    ASSERT_TRUE(RunUntil([&] { return GetParam().reached(*manager); }, 30.f)) << GetParam().when;
    manager->StartCustomers(2);
    float widest = 0.f;
    float lowest = 0.f;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The extremes are sampled throughout the run, because an overshoot of the doors could
            // be gone again by the end.
            widest = std::max(widest, DoorsOpening());
            lowest = std::min(lowest, DoorsOpening());
            // Being parked is not enough: a bus that dropped the second request would park too,
            // with goods still on the counter.
            return Parked() && shop->Treasures().empty();
        },
        90.f))
        << GetParam().when << ": " << shop->Treasures().size() << " left on the counter";
    // A second opening started on top of the first would carry the doors towards twice their
    // travel.
    EXPECT_LE(widest, AIManager::kDoorsTravel + 1e-4f);
    EXPECT_GE(lowest, -1e-4f);
    EXPECT_NEAR(DoorsOpening(), 0.f, 1e-4f);
    EXPECT_FALSE(busObject->ActiveSelf());
    EXPECT_EQ(busObject->transform().Position(), kBusPosition);
    EXPECT_TRUE(manager->ActiveCustomers().empty());
    EXPECT_EQ(ActiveCustomers(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, AIManagerSecondCallTest,
    ::testing::Values(
        SecondCall{"Arriving", [](const AIManager& m) { return m.CurrentBusState() == BusState::Arriving; }},
        SecondCall{"Opening", [](const AIManager& m) { return m.CurrentBusState() == BusState::Opening; }},
        SecondCall{"Unloading", [](const AIManager& m) { return m.CurrentBusState() == BusState::Unloading; }},
        SecondCall{"Waiting", [](const AIManager& m) { return m.CurrentBusState() == BusState::Waiting; }},
        SecondCall{"Closing", [](const AIManager& m) { return m.CurrentBusState() == BusState::Closing; }},
        SecondCall{"Leaving", [](const AIManager& m) { return m.CurrentBusState() == BusState::Leaving; }}),
    [](const ::testing::TestParamInfo<SecondCall>& param) { return std::string(param.param.when); });

TEST_F(AIManagerTest, MoreRequestedThanThePoolHoldsGoAgainOnceBack) {
    MakeManager(1);
    Stock(2, 10);
    manager->StartCustomers(1);
    ASSERT_TRUE(RunUntil([&] { return manager->CurrentBusState() == BusState::Waiting; }, 5.f));
    // The pool's one customer is still out when this request comes in, so it has to be kept until
    // that customer is back.
    manager->StartCustomers(1);
    ASSERT_TRUE(RunUntil([&] { return Parked(); }, 60.f));
    EXPECT_TRUE(shop->Treasures().empty()) << "the one customer came back and went again";
}

TEST_F(AIManagerTest, DeliveriesCallTheBusWhileTheManagerIsEnabled) {
    MakeManager(2);
    // The event is handled within Raise, so the bus state is read without running a frame. The
    // same holds for the last check, made with the manager disabled.
    Backpack::OnDelivered.Raise(2);
    EXPECT_EQ(manager->CurrentBusState(), BusState::Arriving);
    ASSERT_TRUE(RunUntil([&] { return Parked(); }, 60.f));
    manager->SetEnabled(false);
    Backpack::OnDelivered.Raise(2);
    EXPECT_TRUE(Parked());
}

TEST_F(AIManagerTest, NothingToServeLeavesTheBusParked) {
    MakeManager(2);
    // The doors' position is noted first, so that even a small movement shows at the end.
    const float closed = doorsObject->transform().Position().z;
    manager->StartCustomers(0);
    manager->StartCustomers(-3);
    // This customer is already in the pool. Handing it back once more must not look like the end
    // of a batch and set the bus going.
    manager->DisableCustomer(*manager->Customers()[0]);
    // Three seconds give a wrongly started bus time to show itself.
    test.Seconds(3.f);
    EXPECT_TRUE(Parked());
    EXPECT_FALSE(busObject->ActiveSelf());
    EXPECT_FLOAT_EQ(doorsObject->transform().Position().z, closed);
}

TEST_F(AIManagerTest, WithoutAPoolThereIsNobodyToBring) {
    MakeManager(0);
    // The request is positive, but an empty pool cuts it to nobody, and the bus does not even set
    // out.
    manager->StartCustomers(4);
    EXPECT_TRUE(Parked());
    EXPECT_FALSE(busObject->ActiveSelf());
}

TEST_F(AIManagerTest, SunbedPointsAreHandedOutOnceAndCanBeDrawnAgain) {
    MakeManager(0);
    GameObject* a = test.Create("SunbedA");
    GameObject* b = test.Create("SunbedB");
    manager->sunbeds = {a, b};
    GameObject* first = manager->GetSunbed();
    GameObject* second = manager->GetSunbed();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The order of the draws is left open. What counts is that the two differ and that a third
    // draw yields null.
    EXPECT_NE(first, second);
    EXPECT_EQ(manager->GetSunbed(), nullptr);
    manager->AddSunbed(*first);
    // The returned point is the sole one in stock, so this draw has a certain result.
    EXPECT_EQ(manager->GetSunbed(), first);
}

TEST_F(AIManagerTest, TexturesComeFromTheirOwnListAndNoneIsEmpty) {
    MakeManager(0);
    EXPECT_EQ(manager->GetTexture(false), "");
    manager->botTextures = {"A", "B"};
    manager->swimmerTextures = {"S"};
    EXPECT_EQ(manager->GetTexture(true), "S");
    // Twenty draws give both entries a chance to come up, while a name from the swimmers' list
    // would fail at once.
    for (int i = 0; i < 20; ++i) {
        const std::string texture = manager->GetTexture(false);
        EXPECT_TRUE(texture == "A" || texture == "B") << texture;
    }
}

TEST_F(AIManagerTest, SecondManagerRemovesItself) {
    MakeManager(1);
    // A handle is used because it turns empty when its object is destroyed, whereas a plain
    // pointer would dangle and could not be tested.
    Handle<GameObject> second = test.Create("AIManager2");
    second->AddComponent<AIManager>();
    test.Frame();
    // The manager that was there first stays the instance, and the newcomer is gone after one
    // frame.
    EXPECT_EQ(AIManager::Instance(), manager);
    EXPECT_FALSE(second);
}

}  // namespace
