// The tutorial, the bungalow and the readout in the real Game scene, driven through the headless runner.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/RunSandscan.h"

namespace {

using Json = nlohmann::json;

// Where the player stands to have the detector's coil over the tutorial point at the start, facing +z.
constexpr const char* kOverTutorialPoint = "teleport 2.2 3.05\n";

// Each `Run` starts the game anew on the same `save` directory, so a second run in a test
// continues from what the first one saved. Scripts and dumps go to `dir`, apart from the save.
class ProgressScenarioTest : public ::testing::Test {
protected:
    /// Runs the game with `script` on this test's save; "dump NAME" files are read back with Dumped(NAME).
    void Run(const std::string& script, const std::vector<std::string>& prefs = {}) {
        std::vector<std::string> args{"--data-dir", save.Path().string(), "--script",
                                      dir.Write("script.txt", script).string()};
        // Every KEY=VALUE entry gets a `--prefs` flag of its own.
        for (const std::string& pref : prefs) args.insert(args.end(), {"--prefs", pref});
        const RunResult result = RunHeadless(args);
        // A failed ASSERT leaves only `Run`, so the test goes on and reads whatever dumps were
        // written.
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    Json Dumped(const std::string& name) const {
        std::ifstream file(dir.Path() / name);
        // With exceptions off, a missing or broken dump gives a discarded value. That is not an
        // object, so an `is_object` check reports it plainly.
        return Json::parse(file, nullptr, false);
    }
    // The closing newline lets commands be joined into one script.
    std::string DumpTo(const std::string& name) const { return "dump " + (dir.Path() / name).string() + "\n"; }

    TempDir dir;
    TempDir save;
};

// `rfind` with position 0 tests only the start of the name, so this asks whether it begins with
// "Zone" and the group. A point without a zone, such as the tutorial's, does not count.
bool AnyFromZones(const Json& points, const std::string& group) {
    for (const Json& item : points["items"]) {
        if (item["zone"].is_string() && item["zone"].get<std::string>().rfind("Zone" + group, 0) == 0) return true;
    }
    return false;
}

// One point without a zone makes this false, which is how the tests see that the tutorial point is
// gone. An empty list gives true, so the callers check the count as well.
bool AllFromZones(const Json& points, const std::string& group) {
    for (const Json& item : points["items"]) {
        if (!item["zone"].is_string() || item["zone"].get<std::string>().rfind("Zone" + group, 0) != 0) return false;
    }
    return true;
}

TEST_F(ProgressScenarioTest, FirstRunPlaysTheTutorialPointAndTheNextRunStartsWithTheZones) {
    // Three dumps follow the tutorial: at the start, with the coil over the point, and after Space
    // has dug it up.
    Run("frames 10\n" + DumpTo("start.json") + kOverTutorialPoint + "frames 10\n" + DumpTo("over.json") +
        "key tap Space\nwait 3\n" + DumpTo("dug.json"));
    const Json start = Dumped("start.json");
    ASSERT_TRUE(start.is_object());
    EXPECT_EQ(start["points"]["count"], 1);
    EXPECT_TRUE(start["points"]["items"][0]["zone"].is_null());
    EXPECT_EQ(start["tutorial"]["active"], true);
    EXPECT_EQ(start["tutorial"]["pointerShown"], true);
    EXPECT_EQ(start["readout"]["text"].get<std::string>().rfind("Distance\n", 0), 0u) << start["readout"];

    const Json over = Dumped("over.json");
    EXPECT_EQ(over["readout"]["text"], "Dig!");
    EXPECT_EQ(over["detector"]["indicator"]["shown"], false) << "under a unit the indicator has no direction";
    EXPECT_GE(over["digButton"]["scale"].get<float>(), 0.7f);

    const Json dug = Dumped("dug.json");
    // The finished tutorial is saved as 0, and the second run below relies on that, as it is given
    // no prefs.
    EXPECT_EQ(dug["progress"]["tutorial"], 0);
    EXPECT_EQ(dug["tutorial"]["active"], false);
    EXPECT_EQ(dug["tutorial"]["pointerShown"], false);
    EXPECT_GT(dug["points"]["count"].get<int>(), 1);
    EXPECT_TRUE(AllFromZones(dug["points"], "0")) << dug["points"];

    // Boot, then the game scene's first frame; one frame later the saved flag is read.
    Run("frames 3\n" + DumpTo("first.json") + "frames 1\n" + DumpTo("second.json"));
    EXPECT_EQ(Dumped("first.json")["points"]["count"], 0);
    const Json second = Dumped("second.json");
    EXPECT_EQ(second["tutorial"]["active"], false);
    EXPECT_GT(second["points"]["count"].get<int>(), 1);
    EXPECT_TRUE(AllFromZones(second["points"], "0")) << "the tutorial point is gone";
}

TEST_F(ProgressScenarioTest, SavedDetectorLevelFillsItsOwnGroupAtStart) {
    Run("frames 10\n" + DumpTo("start.json"), {"Tutorial=0", "DetectorLevel=2"});
    const Json start = Dumped("start.json");
    EXPECT_EQ(start["bungalow"]["detectorLevel"], 2);
    EXPECT_EQ(start["bungalow"]["detectorLampsLit"], 2);
    EXPECT_GT(start["points"]["count"].get<int>(), 0);
    // Only group 2 may appear: level 2 does not add the zones of the lower groups.
    EXPECT_TRUE(AllFromZones(start["points"], "2")) << start["points"];
}

TEST_F(ProgressScenarioTest, BungalowSellsLevelsForExactlyTheirPrice) {
    // The first level costs all of the 120, leaving 0. The second click meets a price of 350 with
    // no money, so the level stays at 1 and the whole bungalow state must equal the earlier dump.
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
    EXPECT_EQ(shortOfMoney["bungalow"], bought["bungalow"]);
}

TEST_F(ProgressScenarioTest, LastLevelShowsFullAndTheNextPressSwitchesTheButtonOff) {
    // The last detector level takes 2300 - 100 = 2200 and lifts the level from 3 to 4, lighting
    // the fourth lamp. The click after that must cost nothing and only switch the button off.
    Run("frames 10\n" + DumpTo("start.json") + "click DetectorBuyButton\nframes 2\n" + DumpTo("top.json") +
            "click DetectorBuyButton\nframes 2\n" + DumpTo("off.json"),
        {"Money=2300", "DetectorLevel=3", "BackpackLevel=2", "Tutorial=0"});
    const Json start = Dumped("start.json");
    EXPECT_EQ(start["bungalow"]["backpackLampsLit"], 2);
    EXPECT_EQ(start["backpack"]["capacity"], 8) << "the capacity of backpack record 2";
    EXPECT_EQ(start["bungalow"]["upgradeAllowed"], true);
    const Json top = Dumped("top.json");
    EXPECT_EQ(top["progress"]["money"], 100);
    EXPECT_EQ(top["bungalow"]["detectorText"], "Full");
    EXPECT_EQ(top["bungalow"]["detectorLampsLit"], 4);
    // Asks for some points of group 4 and not for all, since points of the earlier group may still
    // be there.
    EXPECT_TRUE(AnyFromZones(top["points"], "4")) << "the new group is shown and filled";
    const Json off = Dumped("off.json");
    EXPECT_EQ(off["bungalow"]["detectorButtonEnabled"], false);
    EXPECT_EQ(off["progress"]["money"], 100);
}

TEST_F(ProgressScenarioTest, DetectorPressWithoutMoneyStillFillsTheEmptyZones) {
    // Nothing is preset, so the run begins at detector level 0 with the tutorial on. The press
    // must leave both as they were while the number of points grows.
    Run("frames 10\n" + DumpTo("before.json") + "click DetectorBuyButton\nframes 2\n" + DumpTo("after.json"));
    EXPECT_EQ(Dumped("before.json")["points"]["count"], 1) << "the tutorial point alone";
    const Json after = Dumped("after.json");
    EXPECT_GT(after["points"]["count"].get<int>(), 1);
    EXPECT_EQ(after["progress"]["detectorLevel"], 0);
    EXPECT_EQ(after["tutorial"]["active"], true);
}

}  // namespace
