// The tutorial and the readout in the real Game scene, driven through the headless runner.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/scenes/ScenarioFixture.h"

namespace {

// Where the player stands to have the detector's coil over the tutorial point at the start, facing +z.
constexpr const char* kOverTutorialPoint = "teleport 2.2 3.05\n";

using TutorialScenarioTest = ScenarioTest;

TEST_F(TutorialScenarioTest, FirstRunPlaysTheTutorialPointAndTheNextRunStartsWithTheZones) {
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

}  // namespace
