/*
 * Checks when a backpack counts as full, which backpack the hunt sees as its carrier, and how
 * carried treasures survive in the player prefs. The fixture tests run in the hunt's world, where
 * the detector going off is the outward sign of a full backpack. Saved text and the treasure
 * templates must be in place before the first frames, because that is when a backpack restores its
 * load; later adds and removals write the list back. The last test exercises the text format
 * alone, without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "game/trade/CarriedTreasures.h"
#include "tests/game/hunting/HuntFixture.h"

namespace {

class BackpackTest : public HuntTest {
protected:
    Treasure* MakeTreasure() {
        return test.world().Instantiate(TreasureTemplate("Coin", 5))->GetComponent<Treasure>();
    }
};

// Fullness means that the count has reached the capacity, not that something is carried: 0 of 0 is
// full.
TEST_F(BackpackTest, CapacityZeroIsFullWhileEmpty) {
    Backpack* backpack = MakeBackpack(0);
    test.Frame();
    EXPECT_TRUE(backpack->IsFull());
    EXPECT_TRUE(Backpack::IsInstanceFull());
}

// The hunt asks its treasure carrier: that must be the backpack that holds the one place, and nothing once it is gone.
TEST_F(BackpackTest, TheBackpackInPlayIsTheHuntsCarrierUntilItIsDestroyed) {
    EXPECT_FALSE(ITreasureCarrier::IsCurrentFull()) << "without a carrier nothing is full";
    // Capacity 0 makes this carrier full from the start, so a true IsCurrentFull() can't be
    // mistaken for the answer without a carrier, which is false.
    Backpack* first = MakeBackpack(0);
    test.Frame();
    EXPECT_EQ(ITreasureCarrier::Current(), first);
    EXPECT_TRUE(ITreasureCarrier::IsCurrentFull());
    // Held through a Handle because the object is destroyed during the next frame: the handle then
    // tests false, where a raw pointer would dangle.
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
    // The label is read a frame later, while fullness and the detector were checked right after
    // the add: those two change within the call itself.
    test.Frame();
    EXPECT_EQ(backpack->backpackText->text, "2/2");
    backpack->SetCapacity(12);
    test.Frame();
    EXPECT_EQ(backpack->backpackText->text, "2/12");
}

TEST_F(BackpackTest, CarriedTreasuresComeBackAtStartInOrderWithTheirPrices) {
    // These lists supply the kinds that saved records can be rebuilt from. "Ghost" is in neither,
    // so its record is dropped. The ring's template price of 40 differs from the saved 41, which
    // shows that the saved price wins.
    manager->trash = {TreasureTemplate("Coin", 5)};
    manager->precious = {TreasureTemplate("Ring", 40)};
    const std::string saved =
        R"([{"kind":"Ring","price":41},{"kind":"Ghost","price":1},{"kind":"Coin","price":6},{"kind":"Coin","price":7}])";
    PlayerPrefs::SetString(Backpack::kSaveKey, saved);
    SectorDetector* detector = MakeDetector({0, 0, 0});
    Backpack* backpack = MakeBackpack(3);
    test.Frames(3);
    ASSERT_EQ(backpack->Count(), 3) << "an unknown kind is left out";
    EXPECT_TRUE(backpack->IsFull());
    EXPECT_FALSE(detector->gameObject().ActiveSelf()) << "a full backpack comes back with the detector off";
    EXPECT_EQ(PlayerPrefs::GetString(Backpack::kSaveKey), saved) << "untouched until the backpack changes";

    // Removal takes the newest first, so the saved order Ring, Coin 6, Coin 7 comes out reversed.
    std::vector<std::pair<std::string, int>> out;
    while (Treasure* treasure = backpack->RemoveLastItem()) out.emplace_back(treasure->gameObject().Name(), treasure->Price());
    const std::vector<std::pair<std::string, int>> expected{{"Coin", 7}, {"Coin", 6}, {"Ring", 41}};
    EXPECT_EQ(out, expected);
    // Emptying the backpack stores an empty list and keeps the key, unlike a backpack that never
    // held anything, which writes no key.
    EXPECT_EQ(PlayerPrefs::GetString(Backpack::kSaveKey), "[]");

    backpack->AddItemToBackpack(*MakeTreasure());
    EXPECT_EQ(PlayerPrefs::GetString(Backpack::kSaveKey), R"([{"kind":"Coin","price":5}])");
}

TEST_F(BackpackTest, NoSavedTreasuresMeansAnEmptyBackpackAndNoKey) {
    Backpack* backpack = MakeBackpack(3);
    test.Frames(3);
    EXPECT_EQ(backpack->Count(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(Backpack::kSaveKey));
}

TEST(CarriedTreasuresTest, ReadsBackWhatItWritesAndLeavesBadRecordsOut) {
    // Covers a kind with quotes that need escaping, the largest int, a price of zero and a
    // repeated kind.
    const std::vector<CarriedTreasure> treasures{{"Can", 3}, {"Crown \"gold\"", 2'147'483'647}, {"Can", 0}};
    std::vector<std::string> problems;
    EXPECT_EQ(CarriedTreasures::Read(CarriedTreasures::Write(treasures), problems), treasures);
    EXPECT_TRUE(problems.empty());

    struct Case {
        const char* text;
        size_t kept, problems;
    };
    // Text that isn't a list costs one problem as a whole; inside a list each bad record costs one
    // and its good neighbours stay. Prices aren't converted: 1.5, "2" and 2147483648, one above
    // the largest int, are all refused.
    const Case cases[] = {
        {"", 0, 1},
        {"{}", 0, 1},
        {"[]", 0, 0},
        {R"([{"kind":"Can","price":-1},{"kind":"Can","price":2}])", 1, 1},
        {R"([{"kind":"","price":1},{"kind":3,"price":1},{"price":1},{"kind":"Can"}])", 0, 4},
        {R"([{"kind":"Can","price":1.5},{"kind":"Can","price":"2"},{"kind":"Can","price":2147483648}])", 0, 3},
        {R"([7,{"kind":"Can","price":1}])", 1, 1},
    };
    for (const Case& c : cases) {
        // The vector is shared by all cases, so it is emptied to count the problems of this one
        // alone.
        problems.clear();
        EXPECT_EQ(CarriedTreasures::Read(c.text, problems).size(), c.kept) << c.text;
        EXPECT_EQ(problems.size(), c.problems) << c.text;
    }
}

}  // namespace
