// A fresh game in the real Game scene, played through the headless runner until the backpack is full, then
// emptied at the shop.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/game/scenes/ScenarioFixture.h"

namespace {

using Json = nlohmann::json;

using TradeScenarioTest = ScenarioTest;

std::string Teleport(float x, float z) {
    std::ostringstream line;
    line << "teleport " << x << " " << z << "\n";
    return line.str();
}

/// Stands with the detector's coil over (x, z), digs, and claims what the reveal shows.
std::string DigAndClaim(float x, float z, const Json& coilOffset) {
    return Teleport(x - coilOffset[0].get<float>(), z - coilOffset[2].get<float>()) +
           "frames 10\nkey tap Space\nwait 3\nclick ClaimButton\nwait 1.5\n";
}

TEST_F(TradeScenarioTest, AFullBackpackEmptiesOntoTheCounterAtTheShop) {
    // The tutorial's point first; the runs are seeded alike, so the zones' points are known from a first run.
    const std::string tutorial = "frames 10\nteleport 2.2 3.05\nframes 10\nkey tap Space\nwait 3\n"
                                 "click ClaimButton\nwait 1.5\n";
    const TempDir learning;
    RunOn(learning, tutorial + DumpTo("after-tutorial.json"));
    const Json first = Dumped("after-tutorial.json");
    ASSERT_TRUE(first.is_object());
    ASSERT_EQ(first["backpack"]["count"], 1);
    const Json& points = first["points"]["items"];
    ASSERT_GE(points.size(), 2u);
    Json coil = Json::array();
    for (int i = 0; i < 3; ++i) {
        coil.push_back(first["detector"]["position"][i].get<float>() - first["player"]["position"][i].get<float>());
    }
    // Two points far enough apart for one dig to find only its own.
    std::vector<Json> picked{points[0]};
    for (const Json& point : points) {
        const float dx = point["position"][0].get<float>() - picked[0]["position"][0].get<float>();
        const float dz = point["position"][2].get<float>() - picked[0]["position"][2].get<float>();
        if (dx * dx + dz * dz > 9.f) {
            picked.push_back(point);
            break;
        }
    }
    ASSERT_EQ(picked.size(), 2u);

    std::string script = tutorial + "frames 1\n";
    for (const Json& point : picked) {
        script += DigAndClaim(point["position"][0].get<float>(), point["position"][2].get<float>(), coil);
    }
    script += DumpTo("full.json");
    const Json& store = first["shop"]["triggerPosition"];
    script += Teleport(store[0].get<float>(), store[2].get<float>()) + "wait 0.5\n" + DumpTo("shop.json");
    Run(script);

    const Json full = Dumped("full.json");
    ASSERT_TRUE(full.is_object());
    EXPECT_EQ(full["backpack"]["full"], true) << full["backpack"];
    EXPECT_EQ(full["detector"]["active"], false);
    EXPECT_EQ(full["player"]["speedSetting"], 50);
    EXPECT_EQ(full["shop"]["counter"], 0);

    const Json shop = Dumped("shop.json");
    EXPECT_EQ(shop["backpack"]["count"], 0);
    EXPECT_EQ(shop["shop"]["counter"], full["backpack"]["count"]);
    for (size_t i = 0; i < shop["shop"]["items"].size(); ++i) EXPECT_EQ(shop["shop"]["items"][i]["slot"], i);
    EXPECT_EQ(shop["detector"]["active"], true);
    EXPECT_EQ(shop["player"]["speedSetting"], 35);
    EXPECT_EQ(shop["pool"]["idle"], 30);
    EXPECT_EQ(shop["cash"]["count"], 0);
}

// The last session's counter and grid: back where they were, and the bus comes for the counter's treasures.
TEST_F(TradeScenarioTest, TheSavedCounterAndGridAreBackAndCustomersBuyTheCounter) {
    Run("frames 5\n" + DumpTo("start.json") + "wait 90\n" + DumpTo("later.json"),
        {R"(Counter=[{"kind":"Can","price":9},{"kind":"Key","price":30}])", "CashGrid=[4,4,7]"});
    const Json start = Dumped("start.json");
    ASSERT_TRUE(start.is_object());
    EXPECT_EQ(start["shop"]["items"], Json::parse(R"([{"price":9,"slot":0},{"price":30,"slot":1}])"));
    EXPECT_EQ(start["cash"]["count"], 3);
    EXPECT_EQ(start["cash"]["locked"], 0);
    std::vector<int> prices;
    for (const Json& bundle : start["cash"]["items"]) prices.push_back(bundle["price"].get<int>());
    EXPECT_EQ(prices, (std::vector<int>{4, 4, 7}));
    EXPECT_NE(start["bus"]["state"], "parked");

    const Json later = Dumped("later.json");
    ASSERT_TRUE(later.is_object());
    EXPECT_EQ(later["shop"]["counter"], 0);
    // 9 paid as 2 bundles of 5, 30 as 3 of 10.
    EXPECT_EQ(later["cash"]["count"], 3 + 2 + 3) << later["cash"];
}

}  // namespace
