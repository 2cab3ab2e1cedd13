#include <gtest/gtest.h>

#include "tests/game/hunting/HuntFixture.h"

namespace {

class BackpackTest : public HuntTest {
protected:
    Treasure* MakeTreasure() {
        return test.world().Instantiate(TreasureTemplate("Coin", 5))->GetComponent<Treasure>();
    }
};

TEST_F(BackpackTest, CapacityZeroIsFullWhileEmpty) {
    Backpack* backpack = MakeBackpack(0);
    test.Frame();
    EXPECT_TRUE(backpack->IsFull());
    EXPECT_TRUE(Backpack::IsInstanceFull());
}

// The hunt asks its treasure carrier: that must be the backpack that holds the one place, and nothing once it is gone.
TEST_F(BackpackTest, TheBackpackInPlayIsTheHuntsCarrierUntilItIsDestroyed) {
    EXPECT_FALSE(ITreasureCarrier::IsCurrentFull()) << "without a carrier nothing is full";
    Backpack* first = MakeBackpack(0);
    test.Frame();
    EXPECT_EQ(ITreasureCarrier::Current(), first);
    EXPECT_TRUE(ITreasureCarrier::IsCurrentFull());
    Handle<GameObject> second(&MakeBackpack(5)->gameObject());
    test.Frame();
    EXPECT_FALSE(second) << "a second backpack removes itself";
    EXPECT_EQ(ITreasureCarrier::Current(), first);
    test.world().Destroy(&first->gameObject());
    test.Frame();
    EXPECT_EQ(ITreasureCarrier::Current(), nullptr);
    EXPECT_FALSE(ITreasureCarrier::IsCurrentFull());
}

TEST_F(BackpackTest, TheAddThatReachesCapacitySwitchesTheDetectorOff) {
    SectorDetector* detector = MakeDetector({0, 0, 0});
    Backpack* backpack = MakeBackpack(2);
    GameObject* label = test.Create("Counter");
    backpack->backpackText = label->AddComponent<Text>();
    test.Frame();
    EXPECT_EQ(backpack->backpackText->text, "0/2");
    backpack->AddItemToBackpack(*MakeTreasure());
    EXPECT_FALSE(backpack->IsFull());
    EXPECT_TRUE(detector->gameObject().ActiveSelf());
    backpack->AddItemToBackpack(*MakeTreasure());
    EXPECT_TRUE(backpack->IsFull());
    EXPECT_FALSE(detector->gameObject().ActiveSelf());
    test.Frame();
    EXPECT_EQ(backpack->backpackText->text, "2/2");
    backpack->SetCapacity(12);
    test.Frame();
    EXPECT_EQ(backpack->backpackText->text, "2/12");
}

}  // namespace
