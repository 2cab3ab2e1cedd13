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

TEST_F(BackpackTest, EmptiesLastInFirstOutAndSwitchesTheDetectorBackOn) {
    SectorDetector* detector = MakeDetector({0, 0, 0});
    Backpack* backpack = MakeBackpack(2);
    test.Frame();
    Treasure* first = MakeTreasure();
    Treasure* second = MakeTreasure();
    backpack->AddItemToBackpack(*first);
    backpack->AddItemToBackpack(*second);
    EXPECT_EQ(backpack->RemoveLastItem(), second);
    EXPECT_EQ(backpack->RemoveLastItem(), first);
    EXPECT_EQ(backpack->RemoveLastItem(), nullptr);
    Backpack::ActivateDetector();
    EXPECT_TRUE(detector->gameObject().ActiveSelf());
}

}  // namespace
