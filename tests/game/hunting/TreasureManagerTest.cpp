/*
 * Checks what a find yields: the manager makes the next treasure of its looping queue where the
 * point stood, announces it through OnReveal, moves the position on and removes the point,
 * refilling its zone if that was the last one. Each kind has one template with its own name, so
 * the list of revealed names shows which kinds came and in what order. Start has to run before the
 * finds, because the manager takes up the saved position only in its second frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GlobalManager.h"
#include "support/CaseName.h"
#include "tests/game/hunting/HuntFixture.h"

namespace {

using Kind = TreasureType;

class TreasureManagerTest : public HuntTest {
protected:
    TreasureManagerTest() {
        global = test.Create("GlobalManager")->AddComponent<GlobalManager>();
        manager->trash = {TreasureTemplate("Can", 3)};
        manager->precious = {TreasureTemplate("Ring", 20)};
        manager->expencive = {TreasureTemplate("Crown", 90)};
        manager->secretChest = {TreasureTemplate("Chest", 0, true)};
        // The event is static and the handler holds `this`, so the destructor has to unsubscribe
        // or later reveals would call into a destroyed fixture. Names are stored, not pointers, so
        // the list stays valid when a treasure is destroyed.
        revealToken = TreasureManager::OnReveal.Subscribe(
            [this](Treasure& treasure) { revealed.push_back(treasure.gameObject().Name()); });
    }
    ~TreasureManagerTest() override { TreasureManager::OnReveal.Unsubscribe(revealToken); }

    /// Starts the scene with the saved position and the queue.
    void Start(std::vector<Kind> queue, int saved = 0) {
        manager->treasureQueue = std::move(queue);
        test.Frame();
        global->SetTreasure(saved);
        // The manager reads the saved position in this frame; a find raised earlier would be
        // served from position 0.
        test.Frame();
    }
    // Raises the event directly, without a detector, a dig or the backpack's check for room.
    void Find(const Vector3& position = Vector3{0.f}) { TreasurePoint::OnFind.Raise(*MakePoint(position)); }

    GlobalManager* global = nullptr;
    std::vector<std::string> revealed;
    Notification<Treasure&>::Token revealToken = 0;
};

TEST_F(TreasureManagerTest, QueueLoopsAndSavesThePositionOfTheNextTreasure) {
    Start({Kind::Trash, Kind::Precious, Kind::SecretChest});
    // Four finds in a queue of three serve entries 0, 1, 2 and 0 again, which leaves 1 as the
    // next.
    for (int i = 0; i < 4; ++i) Find();
    EXPECT_EQ(revealed, (std::vector<std::string>{"Can", "Ring", "Chest", "Can"}));
    EXPECT_EQ(manager->CurrentPosition(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Treasure"), 1);
}

TEST_F(TreasureManagerTest, QueueOfOneAlwaysGivesItsKind) {
    Start({Kind::Precious});
    Find();
    Find();
    EXPECT_EQ(revealed, (std::vector<std::string>{"Ring", "Ring"}));
    // The default of -1 tells a saved 0 from nothing saved at all.
    EXPECT_EQ(PlayerPrefs::GetInt("Treasure", -1), 0);
}

TEST_F(TreasureManagerTest, SavedPositionIsReadOneFrameAfterStart) {
    manager->treasureQueue = {Kind::Trash, Kind::Precious, Kind::SecretChest};
    global->SetTreasure(2);
    test.Frame();
    EXPECT_EQ(manager->CurrentPosition(), 0);
    test.Frame();
    EXPECT_EQ(manager->CurrentPosition(), 2);
}

TEST_F(TreasureManagerTest, OpenedChestGivesAnExpensiveTreasureAtTheOriginAndAdvances) {
    Start({Kind::SecretChest, Kind::Trash});
    // The reward comes from the expensive templates and not from the queue, yet it moves the
    // position on by one, from 0 to 1, as a find does.
    manager->SpawnChestTreasure();
    EXPECT_EQ(revealed, std::vector<std::string>{"Crown"});
    EXPECT_EQ(manager->CurrentPosition(), 1);
}

TEST_F(TreasureManagerTest, TestTreasureReplacesEveryFindAndReward) {
    // Replaces the template whichever way it is chosen: from the queue for the find, from the
    // expensive ones for the reward.
    manager->testTreasurePrefab = TreasureTemplate("Duck", 1);
    Start({Kind::Trash, Kind::Precious});
    Find();
    manager->SpawnChestTreasure();
    EXPECT_EQ(revealed, (std::vector<std::string>{"Duck", "Duck"}));
    EXPECT_EQ(manager->CurrentPosition(), 0);
}

TEST_F(TreasureManagerTest, FindMakesTheTreasureWhereThePointWasAndRemovesThePoint) {
    Start({Kind::Trash});
    TreasurePoint* point = MakePoint({4, 0, -2});
    // The handle turns empty when the object is destroyed, where a raw pointer would dangle; the
    // check after the frame depends on that.
    Handle<GameObject> pointObject(&point->gameObject());
    TreasurePoint::OnFind.Raise(*point);
    EXPECT_TRUE(manager->PointsList.empty());
    // The object lives on until the frame ends, so it is taken off the list and hidden at once to
    // be out of play in between.
    EXPECT_FALSE(pointObject->ActiveSelf());
    test.Frame();
    EXPECT_FALSE(pointObject);
    Treasure* treasure = manager->gameObject().GetComponentInChildren<Treasure>();
    ASSERT_NE(treasure, nullptr);
    EXPECT_EQ(treasure->gameObject().Name(), "Can") << "the template's name, without a copy suffix";
    EXPECT_EQ(treasure->transform().Position(), (Vector3{4, 0, -2}));
}

TEST_F(TreasureManagerTest, LastPointOfAZoneRefillsTheZone) {
    Start({Kind::Trash});
    SpawnZone* zone = MakeZone({0, 0, 0}, {20, 1, 20}, 2.f, 3);
    TreasurePoint* first = MakePoint({1, 0, 1}, zone);
    TreasurePoint* last = MakePoint({-1, 0, -1}, zone);
    TreasurePoint::OnFind.Raise(*first);
    EXPECT_EQ(zone->points.size(), 1u) << "a point is left: no refill";
    TreasurePoint::OnFind.Raise(*last);
    // The refill happens inside the Raise, with no frame in between, and its three new points join
    // the manager's list as well.
    EXPECT_EQ(zone->points.size(), 3u);
    EXPECT_EQ(manager->PointsList.size(), 3u);
}

struct UnsettledCase {
    const char* what;
    std::vector<Kind> queue;
    int saved;
    std::vector<std::string> revealed;
    // The position expected after the single find, not the one at the start.
    int position;
};

class TreasureManagerUnsettledTest : public TreasureManagerTest, public ::testing::WithParamInterface<UnsettledCase> {};

TEST_P(TreasureManagerUnsettledTest, NeverReadsOutsideTheQueueOrTheTemplates) {
    const UnsettledCase& c = GetParam();
    // Leaves Precious without templates for the last case; the other cases do not queue that kind.
    manager->precious.clear();
    Start(c.queue, c.saved);
    Find();
    EXPECT_EQ(revealed, c.revealed) << c.what;
    EXPECT_EQ(manager->CurrentPosition(), c.position) << c.what;
    EXPECT_TRUE(manager->PointsList.empty()) << c.what << ": the point is used up either way";
}

// Saved positions 5 and -1 in a queue of two both fall back to entry 0, the chest, and then step
// to 1. They are not wrapped: 5 modulo 2 would be entry 1 and give trash. A kind without templates
// reveals nothing but still moves the queue on, so it cannot block the entries behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreasureManagerUnsettledTest,
    ::testing::Values(
        UnsettledCase{"a saved position beyond the queue", {Kind::SecretChest, Kind::Trash}, 5, {"Chest"}, 1},
        UnsettledCase{"a negative saved position", {Kind::SecretChest, Kind::Trash}, -1, {"Chest"}, 1},
        UnsettledCase{"an empty queue gives trash", {}, 0, {"Can"}, 0},
        UnsettledCase{"a kind without templates uses up its entry", {Kind::Precious, Kind::Trash}, 0, {}, 1}),
    [](const ::testing::TestParamInfo<UnsettledCase>& param) { return CaseName(param.param.what); });

}  // namespace
