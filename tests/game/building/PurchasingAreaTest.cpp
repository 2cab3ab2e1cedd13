/*
 * Checks how an area takes money from a player standing in it and turns into a building. Entering
 * starts a routine that pays every 0.1 s, leaving ends it, and the payment that completes the
 * price builds. Each payment moves the player's balance, the stack of money items, the area's bank
 * and the saved text together, so the tests compare several of them. Areas and saved texts are set
 * up before Start, which restores what was built earlier. Time is simulated in frames, so many
 * checks leave room for one tick.
 */
#include "game/building/PurchasingArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationWorld.h"
#include "support/CaseName.h"
#include "tests/game/building/AreaFixture.h"

namespace {

// The player made here pays 100 at a time; tests that need another amount use the plain area
// fixture.
class PurchasingAreaTest : public AreaTest {
protected:
    PurchasingAreaTest() { MakePlayer(); }

    /// The texts the area shows while the player stands in it for `seconds`, each once, in order.
    std::vector<std::string> TextsWhileStanding(const PurchasingArea& area, float seconds) {
        // The text is sampled once a frame and added only when it differs from the last one. Two
        // changes within one frame would therefore show up as one.
        std::vector<std::string> texts{area.text->text};
        const float end = test.world().time().time + seconds;
        while (test.world().time().time < end) {
            test.Frame();
            if (texts.back() != area.text->text) texts.push_back(area.text->text);
        }
        return texts;
    }
};

// 2000 at 100 per tick takes 20 payments, or about 2 s. Standing for 1.95 s stops just short of
// the last one, so the state before and after building can both be seen.
TEST_F(PurchasingAreaTest, StandingInTheAreaPaysEveryTickUntilItIsBuilt) {
    PurchasingArea* area = MakeArea("Hut", {0.f, 0.f, 0.f}, 2000);
    Start(5000);
    EXPECT_EQ(area->text->text, "2000$");
    Enter(*area);
    const float entered = test.world().time().time;
    std::vector<std::string> texts = TextsWhileStanding(*area, 1.95f);
    EXPECT_FALSE(area->IsBuilt()) << "19 payments in 1.95 s";
    EXPECT_EQ(area->CurrentBank(), 1900);
    // The limit of 3 s ends the loop if the area is never built, so the test fails and does not
    // hang.
    while (!area->IsBuilt() && test.world().time().time < entered + 3.f) {
        test.Frame();
        if (texts.back() != area->text->text) texts.push_back(area->text->text);
    }
    EXPECT_NEAR(test.world().time().time - entered, 2.f, 0.2f) << "the 20th payment builds it";
    std::vector<std::string> expected;
    // Gives 21 texts, from "2000$" down to "0$", so a skipped or doubled payment would show.
    for (int missing = 2000; missing >= 0; missing -= 100) expected.push_back(std::to_string(missing) + "$");
    EXPECT_EQ(texts, expected);

    EXPECT_EQ(global->Money(), 3000);
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 3000) << "every payment is saved through the game state";
    EXPECT_EQ(PlayerPrefs::GetString("Areas"), R"([{"name":"Hut","currentBank":2000,"isBuilt":true}])");
    EXPECT_EQ(Haptics().Count(HapticPreset::Selection), 20) << "one money item flies per payment";
    // The push happens once, when the building appears, and starts from the centre of the area.
    ASSERT_EQ(pusher->pushes.size(), 1u);
    EXPECT_EQ(pusher->pushes[0], area->transform().Position());
    EXPECT_FALSE(area->gameObject().ActiveSelf()) << "the area hides itself";
    ASSERT_NE(area->Building(), nullptr);
    EXPECT_EQ(area->Building()->transform().Parent(), nullptr) << "detached from the spawn point";
    EXPECT_EQ(area->Building()->transform().Position(), area->spawnPoint->transform().Position());
}

// One case: the balance, the most that one payment takes, the price, and what the bank and the
// balance must be when no more can be paid.
struct Payment {
    std::string name;
    int money;
    int priceForOne;
    int price;
    int bank;  // the area's bank at the start
    int endBank;
    int endMoney;
};

class PaymentTest : public AreaTest, public ::testing::WithParamInterface<Payment> {};

// A payment is the smallest of the fixed amount, the balance and the missing rest, and never below
// 0. With 300 per payment and a price of 1000 that makes 300, 300, 300 and 100; a balance of 250
// goes as 100, 100 and 50.
TEST_P(PaymentTest, APaymentTakesNoMoreThanThePlayerHasNorMoreThanTheAreaMisses) {
    const Payment& c = GetParam();
    MakePlayer(c.priceForOne);
    PurchasingArea* area = MakeArea("Hut", Vector3{0.f}, c.price);
    area->SetCurrentBank(c.bank);
    Start(c.money);
    Enter(*area);
    // The longest case needs four payments, so 3 s also shows that nothing more is taken after the
    // last.
    test.Seconds(3.f);
    EXPECT_EQ(area->CurrentBank(), c.endBank);
    EXPECT_EQ(global->Money(), c.endMoney);
    EXPECT_EQ(stack->Cash(), c.endMoney);
    // Building is tied to the payment that completes the price. A bank that is full from the start
    // gets no payment, so that area stays unbuilt.
    EXPECT_EQ(area->IsBuilt(), c.endBank >= c.price && c.bank < c.price);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentTest,
    ::testing::Values(Payment{"the last payment takes only what is missing", 5000, 300, 1000, 0, 1000, 4000},
                      Payment{"the player pays out to the last coin", 250, 100, 2000, 0, 250, 0},
                      Payment{"a player without money pays nothing", 0, 100, 2000, 0, 0, 0},
                      Payment{"a player in debt pays nothing", -50, 100, 2000, 0, 0, -50},
                      Payment{"a partly paid area goes on from its bank", 5000, 100, 2000, 1950, 2000, 4950},
                      Payment{"a fully paid area takes nothing and is not built", 5000, 100, 2000, 2000, 2000, 5000}),
    NamedCase());

TEST_F(PurchasingAreaTest, OnlyABodyStartsThePaymentsNotTheVolumesItCarries) {
    PurchasingArea* area = MakeArea("Hut", Vector3{0.f}, 2000);
    Start(5000);
    Teleport({0.f, 0.f, -1.95f});  // the sensing volume ahead is in, the body is not
    // Several frames pass so that an entry wrongly counted for the sensing volume would have been
    // noticed by now.
    test.Frames(6);
    EXPECT_FALSE(area->IsUsed());
    Enter(*area);
    test.Seconds(0.35f);
    EXPECT_GE(area->CurrentBank(), 300);
}

// Leaving does not cut off a tick that is under way, so one more payment of 100 may follow. The
// bank is read again a second later and must then stand still.
TEST_F(PurchasingAreaTest, LeavingStopsThePaymentsAndComingBackStartsThemAgain) {
    PurchasingArea* area = MakeArea("Hut", Vector3{0.f}, 2000);
    Start(5000);
    Enter(*area);
    test.Seconds(0.35f);
    Leave();
    const int bankAtExit = area->CurrentBank();
    test.Seconds(1.f);
    EXPECT_LE(area->CurrentBank(), bankAtExit + 100) << "at most the tick that was under way";
    const int bankOutside = area->CurrentBank();
    test.Seconds(1.f);
    EXPECT_EQ(area->CurrentBank(), bankOutside);
    EXPECT_EQ(PlayerPrefs::GetString("Areas"),
              R"([{"name":"Hut","currentBank":)" + std::to_string(bankOutside) + R"(,"isBuilt":false}])");
    Enter(*area);
    test.Seconds(0.35f);
    // 0.35 s holds three ticks; asking for two leaves room for the time it takes to enter.
    EXPECT_GE(area->CurrentBank(), bankOutside + 200);
}

// Each entry starts its own routine, and the first one is still waiting for its tick when the
// player returns. Both then pay: 2 x 10 x 100 = 2000 in a second, and 1800 leaves room for a tick
// of each.
TEST_F(PurchasingAreaTest, ComingBackWithinATickRunsASecondRoutineBesideTheFirst) {
    PurchasingArea* area = MakeArea("Hut", Vector3{0.f}, 100000);
    Start(100000);
    Enter(*area);
    Leave();
    Enter(*area);  // the first routine has not reached its first tick yet
    const int bank = area->CurrentBank();
    test.Seconds(1.f);
    EXPECT_GE(area->CurrentBank() - bank, 1800) << "two payments every 0.1 s";
}

// Payments belong to the area's used state and not to a particular body. The visitor's entry
// leaves the running routine as it is, but its exit clears that state for the player too.
TEST_F(PurchasingAreaTest, ASecondBodyIsIgnoredButItsLeavingEndsThePayments) {
    PurchasingArea* area = MakeArea("Hut", Vector3{0.f}, 100000);
    Start(100000);
    Enter(*area);
    GameObject* other = test.Create("Visitor");
    other->transform().SetPosition({0.6f, 0.f, 0.6f});
    auto* otherBody = other->AddComponent<Rigidbody>();
    otherBody->mass = 1.f;
    other->AddComponent<SphereCollider>()->radius = 0.3f;
    test.Seconds(0.5f);
    EXPECT_GE(area->CurrentBank(), 400) << "one routine, paying for the player";
    EXPECT_TRUE(pusher->pushes.empty());

    other->transform().SetPosition(kAway + Vector3{5.f, 0.f, 0.f});
    // The velocity is cleared so that a push from the player's body cannot carry the visitor on.
    otherBody->SetVelocity(Vector3{0.f});
    test.Seconds(0.2f);
    EXPECT_FALSE(area->IsUsed()) << "the player still stands in it";
    // The bank is read after 0.2 s, when a tick that was under way has already been paid.
    const int bank = area->CurrentBank();
    test.Seconds(1.f);
    EXPECT_EQ(area->CurrentBank(), bank);
}

TEST_F(PurchasingAreaTest, EachPaymentFliesTheTopItemIntoTheArea) {
    PurchasingArea* area = MakeArea("Hut", {3.f, 0.f, 0.f}, 2000);
    Start(250);
    ASSERT_EQ(stack->Count(), 2);
    // The pointer is taken before the payment, because afterwards the stack's last item is a
    // different one.
    Transform* top = stack->LastItem();
    Enter(*area);
    test.Seconds(0.12f);
    ASSERT_EQ(area->CurrentBank(), 100);
    EXPECT_EQ(top->Parent(), nullptr) << "the paid item left the stack";
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_GT(top->Position().y, 0.5f) << "it hops";
    // The third payment comes at about 0.3 s and lands at about 1.1 s. With the 0.12 s above, 1.22
    // s have passed by the checks.
    test.Seconds(1.1f);  // the third payment's item lands 0.8 s after it
    EXPECT_EQ(Objects("Bill(Clone)"), 0) << "every item landed and was destroyed, the stack is empty at 0 money";
    EXPECT_EQ(area->CurrentBank(), 250);
    // 250 makes two items but three payments. The last one has no item in the stack to send, so
    // one is made for it.
    EXPECT_EQ(Haptics().Count(HapticPreset::Selection), 3) << "a loose item flies for the 50 below one item's price";
}

TEST_F(PurchasingAreaTest, ABoughtBuildingGrowsInWithItsEffectARestoredOneStandsAtOnce) {
    PurchasingArea* bought = MakeArea("Bought", Vector3{0.f}, 100);
    PurchasingArea* restored = MakeArea("Restored", {10.f, 0.f, 0.f}, 100);
    // The saved text is set before Start, which reads it and builds the area without a payment.
    PlayerPrefs::SetString("Areas", R"([{"name":"Restored","currentBank":100,"isBuilt":true}])");
    Start(1000);
    ASSERT_TRUE(restored->IsBuilt());
    EXPECT_EQ(restored->Building()->transform().LocalScale(), Vector3{1.f});
    EXPECT_EQ(Objects("Puff(Clone)"), 0);
    EXPECT_FALSE(restored->gameObject().ActiveSelf());

    Enter(*bought);
    while (!bought->IsBuilt()) test.Frame();
    // Right after the purchase the building is still small, while the restored one had its full
    // size in the first check.
    EXPECT_LT(bought->Building()->transform().LocalScale().x, 0.5f);
    EXPECT_EQ(Objects("Puff(Clone)"), 1);
    test.Seconds(PurchasingArea::kGrowSeconds + 0.05f);
    EXPECT_EQ(bought->Building()->transform().LocalScale(), Vector3{1.f});
    test.Seconds(PurchasingArea::kFxSeconds);
    EXPECT_EQ(Objects("Puff(Clone)"), 0) << "the effect is gone after 0.5 s";
}

// Restored buildings appear together and share one bake of the walkable mesh; one bought later
// causes its own. The count is taken relative to the start, so earlier bakes do not matter.
TEST_F(PurchasingAreaTest, WalkersGoRoundBuiltBuildingsWithOneBakePerFrameOfNewBuildings) {
    NavigationWorld& navigation = NavigationWorld::Install(test.world());
    test.Create("Ground")->AddComponent<NavMeshSurface>()->size = {40.f, 40.f};
    PurchasingArea* first = MakeArea("First", Vector3{0.f}, 100);
    PurchasingArea* second = MakeArea("Second", {-8.f, 0.f, 0.f}, 100);
    PurchasingArea* bought = MakeArea("Bought", {8.f, 0.f, 0.f}, 100);
    PlayerPrefs::SetString("Areas", R"([{"name":"First","currentBank":100,"isBuilt":true},)"
                                    R"({"name":"Second","currentBank":100,"isBuilt":true}])");
    Start(1000);
    const int bakesAtStart = navigation.BakeCount();
    test.Frame();
    EXPECT_EQ(navigation.BakeCount(), bakesAtStart + 1) << "both restored buildings in one bake";

    Enter(*bought);
    while (!bought->IsBuilt()) test.Frame();
    test.Seconds(PurchasingArea::kGrowSeconds + 0.1f);
    // The building has finished growing by now, so this also shows that growing does not bake
    // again.
    EXPECT_EQ(navigation.BakeCount(), bakesAtStart + 2);
    for (const PurchasingArea* area : {first, second, bought}) {
        const Vector3 centre = area->Building()->transform().Position();
        Vector3 nearest{0.f};
        ASSERT_TRUE(navigation.NearestPoint(centre, nearest));
        // The nearest walkable point must lie at least half a building away along x or z, which
        // puts it on or outside the square footprint.
        EXPECT_GE(std::max(std::abs(nearest.x - centre.x), std::abs(nearest.z - centre.z)), kBuildingSize / 2)
            << area->gameObject().Name() << ": the mesh has a hole where the building stands";
    }
}

}  // namespace
