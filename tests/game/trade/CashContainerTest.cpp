// The cash grid: where bundles go, the lock of bundles flying in, and filling it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/trade/TradeFixture.h"

namespace {

// Gives each test a pool to draw bundles from and one grid at the origin, already run for a frame.
class CashContainerTest : public TradeTest {
protected:
    CashContainerTest() {
        pool = MakePool();
        grid = MakeGrid({0.f, 0.f, 0.f});
        test.Frame();
    }

    /// A bundle handed over from a customer standing at `from`.
    Products::Cash* Pay(const Vector3& from = {3.f, 0.f, -2.f}) {
        Products::Cash* bundle = pool->GetCash();
        bundle->transform().SetPosition(from);
        // The true sends the bundle flying from where it stands, which locks it for a while,
        // though the grid lists it at once.
        grid->AddProduct(*bundle, true);
        return bundle;
    }

    PoolManager* pool = nullptr;
    CashContainer* grid = nullptr;
};

// Compares by distance with a small tolerance, since the cell positions are float products.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(Math::Distance(actual, expected), 0.f, 1e-4f)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(CashContainerTest, CellsFillLinesThenLayersCentredOnTheGrid) {
    struct Case {
        int rows, columns, count;
        Vector3 cell;
    };
    // rows counts the cells along x, 1.16 apart, and columns the lines along z, 0.58 apart, both
    // centred on zero; a layer adds 0.36 in height. For #5 in a 2x1 grid, 5 % 2 = 1 gives x =
    // 0.58, and with two bundles a layer 5 / 2 = 2 gives y = 0.72.
    const Case cases[] = {
        {3, 3, 0, {-1.16f, 0.f, -0.58f}}, {3, 3, 1, {0.f, 0.f, -0.58f}}, {3, 3, 2, {1.16f, 0.f, -0.58f}},
        {3, 3, 3, {-1.16f, 0.f, 0.f}},    {3, 3, 8, {1.16f, 0.f, 0.58f}}, {3, 3, 9, {-1.16f, 0.36f, -0.58f}},
        {2, 1, 0, {-0.58f, 0.f, 0.f}},    {2, 1, 1, {0.58f, 0.f, 0.f}},   {2, 1, 5, {0.58f, 0.72f, 0.f}},
    };
    for (const Case& c : cases) {
        // ExpectNear reports a line of its own body, so the trace is what tells the cases apart.
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns << " #" << c.count);
        grid->rows = c.rows;
        grid->columns = c.columns;
        ExpectNear(grid->CellPosition(c.count), c.cell);
    }
}

TEST_F(CashContainerTest, PlacedBundlesSitInTheirCellTurnedALittle) {
    grid->FillCash(10, false);
    ASSERT_EQ(grid->Products().size(), 10u);
    for (size_t i = 0; i < grid->Products().size(); ++i) {
        const Transform& placed = grid->Products()[i]->transform();
        EXPECT_EQ(placed.Parent(), &grid->transform());
        ExpectNear(placed.LocalPosition(), grid->CellPosition(static_cast<int>(i)));
        const Vector3 turn = Math::EulerAngles(placed.LocalRotation());
        EXPECT_NEAR(turn.x, 0.f, 1e-3f);
        // DeltaAngle makes a turn reported as 355 degrees count as 5 before it is held against the
        // limit of 10.
        EXPECT_LE(std::abs(Math::DeltaAngle(0.f, turn.y)), 10.f + 1e-3f);
        EXPECT_TRUE(grid->Products()[i]->CanBePickedUp()) << "never locked without a flight";
    }
}

TEST_F(CashContainerTest, BundlesFlyingInAreLockedUntilShortlyAfterTheyLand) {
    Products::Cash* first = Pay();
    // The gap staggers the two flights, so that one bundle comes free while the other is still
    // locked.
    test.Frames(6);
    Products::Cash* second = Pay();
    EXPECT_EQ(grid->Products().size(), 2u) << "counted before they land";
    EXPECT_EQ(grid->GetProduct(), nullptr);
    test.Seconds(0.2f);  // the first has landed, the second is still in the air
    EXPECT_EQ(grid->GetProduct(), nullptr) << "locked for 0.1 s after landing";
    test.Seconds(0.1f);
    EXPECT_EQ(grid->GetProduct(), first);
    // The first bundle left the grid with the call above and the second is still locked, so there
    // is nothing to give.
    EXPECT_EQ(grid->GetProduct(), nullptr);
    test.Seconds(0.1f);
    EXPECT_EQ(grid->GetProduct(), second);
    EXPECT_EQ(first->transform().LocalScale(), Vector3{Products::Product::kRestScale});
}

TEST_F(CashContainerTest, TheNextCellFollowsTheCountNotTheFreeCells) {
    grid->FillCash(2, false);
    Products::Cash* flying = Pay();
    const Vector3 flyingCell = grid->CellPosition(2);
    Products::Cash* below = grid->GetProduct();  // the newest free bundle, under the one in the air
    ASSERT_NE(below, nullptr);
    // Two placed bundles and the flying one made three, and taking one leaves a count of 2. The
    // next bundle therefore gets cell 2 again, the one the flying bundle is heading for, and not
    // the cell just emptied.
    Products::Cash* next = Pay();
    test.Seconds(0.5f);
    ExpectNear(flying->transform().LocalPosition(), flyingCell);
    ExpectNear(next->transform().LocalPosition(), flyingCell);
}

TEST_F(CashContainerTest, AnimatedFillPlacesOneBundlePerFrameStartingAtOnce) {
    grid->FillCash(5, true);
    EXPECT_EQ(grid->Products().size(), 1u);
    for (size_t expected = 2; expected <= 5; ++expected) {
        test.Frame();
        EXPECT_EQ(grid->Products().size(), expected);
    }
    // Extra frames show that the fill stops at the number asked for.
    test.Frames(3);
    EXPECT_EQ(grid->Products().size(), 5u);
}

TEST_F(CashContainerTest, StartMoneyFillsTheGridOverTheFirstFrames) {
    CashContainer* empty = MakeGrid({5.f, 0.f, 5.f});
    CashContainer* filled = MakeGrid({-5.f, 0.f, 5.f});
    // Set before the grid's first frame, so that its start finds the amount; four frames are
    // enough for three bundles.
    filled->startMoneyCont = 3;
    test.Frames(4);
    EXPECT_TRUE(empty->Products().empty());
    EXPECT_EQ(filled->Products().size(), 3u);
}

}  // namespace
