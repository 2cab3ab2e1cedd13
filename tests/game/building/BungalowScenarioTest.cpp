// The bungalow's upgrade shop in the real Game scene, driven through the headless runner.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/scenes/ScenarioFixture.h"

namespace {

using BungalowScenarioTest = ScenarioTest;

// The saved level is also the index of the zone group, so level 2 must light two lamps and put
// points into group 2 and no other.
TEST_F(BungalowScenarioTest, SavedDetectorLevelFillsItsOwnGroupAtStart) {
    Run("frames 10\n" + DumpTo("start.json"), {"Tutorial=0", "DetectorLevel=2"});
    const Json start = Dumped("start.json");
    EXPECT_EQ(start["bungalow"]["detectorLevel"], 2);
    EXPECT_EQ(start["bungalow"]["detectorLampsLit"], 2);
    // The count is checked first, so that the next line speaks of at least one point.
    EXPECT_GT(start["points"]["count"].get<int>(), 0);
    EXPECT_TRUE(AllFromZones(start["points"], "2")) << start["points"];
}

// The balance of 120 is exactly the price of backpack level 1, which leaves 0. The second click
// then meets the price of 350 with no money.
TEST_F(BungalowScenarioTest, BungalowSellsLevelsForExactlyTheirPrice) {
    Run("frames 10\nclick BackpackBuyButton\nframes 2\n" + DumpTo("bought.json") +
            "click BackpackBuyButton\nframes 2\n" + DumpTo("short.json"),
        {"Money=120", "Tutorial=0"});
    const Json bought = Dumped("bought.json");
    EXPECT_EQ(bought["progress"]["money"], 0);
    EXPECT_EQ(bought["progress"]["backpackLevel"], 1);
    EXPECT_EQ(bought["bungalow"]["backpackText"], "350");
    EXPECT_EQ(bought["bungalow"]["backpackLampsLit"], 1);
    EXPECT_EQ(bought["backpack"]["capacity"], 5);
    const Json shortOfMoney = Dumped("short.json");
    EXPECT_EQ(shortOfMoney["progress"]["backpackLevel"], 1);
    // Comparing the whole record shows that the failed purchase changed no text, lamp or level of
    // the shop.
    EXPECT_EQ(shortOfMoney["bungalow"], bought["bungalow"]);
}

// Level 4 of the detector costs 2200, so 2300 leaves 100. Reaching the top does not disable the
// button; the press after it does, and it takes no money.
TEST_F(BungalowScenarioTest, LastLevelShowsFullAndTheNextPressSwitchesTheButtonOff) {
    Run("frames 10\n" + DumpTo("start.json") + "click DetectorBuyButton\nframes 2\n" + DumpTo("top.json") +
            "click DetectorBuyButton\nframes 2\n" + DumpTo("off.json"),
        {"Money=2300", "DetectorLevel=3", "BackpackLevel=2", "Tutorial=0"});
    const Json start = Dumped("start.json");
    EXPECT_EQ(start["bungalow"]["backpackLampsLit"], 2);
    EXPECT_EQ(start["backpack"]["capacity"], 8) << "the capacity of backpack record 2";
    // The backpack decides here: its level 3 costs 800 and 2300 is at hand.
    EXPECT_EQ(start["bungalow"]["upgradeAllowed"], true);
    const Json top = Dumped("top.json");
    EXPECT_EQ(top["progress"]["money"], 100);
    EXPECT_EQ(top["bungalow"]["detectorText"], "Full");
    EXPECT_EQ(top["bungalow"]["detectorLampsLit"], 4);
    EXPECT_TRUE(AnyFromZones(top["points"], "4")) << "the new group is shown and filled";
    const Json off = Dumped("off.json");
    EXPECT_EQ(off["bungalow"]["detectorButtonEnabled"], false);
    EXPECT_EQ(off["progress"]["money"], 100);
}

// No values are preset, so this is a fresh game with the tutorial running. The press buys nothing
// and the level stays 0, yet the points grow beyond the tutorial's own.
TEST_F(BungalowScenarioTest, DetectorPressWithoutMoneyStillFillsTheEmptyZones) {
    Run("frames 10\n" + DumpTo("before.json") + "click DetectorBuyButton\nframes 2\n" + DumpTo("after.json"));
    EXPECT_EQ(Dumped("before.json")["points"]["count"], 1) << "the tutorial point alone";
    const Json after = Dumped("after.json");
    EXPECT_GT(after["points"]["count"].get<int>(), 1);
    EXPECT_EQ(after["progress"]["detectorLevel"], 0);
    EXPECT_EQ(after["tutorial"]["active"], true);
}

}  // namespace
