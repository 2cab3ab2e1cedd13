// Malformed trade data is an asset error naming the field, and a Game scene whose shop or grid is missing is
// refused at start, naming the file and the object.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/prefabs/Prefabs.h"
#include "game/trade/CashContainer.h"
#include "game/trade/Shop.h"
#include "support/AssetErrors.h"
#include "support/RunSandscan.h"
#include "support/TestWorld.h"

namespace {

struct BadAsset {
    const char* builder;
    const char* data;
    const char* message;
};

class TradePrefabsTest : public ::testing::TestWithParam<BadAsset> {
protected:
    TradePrefabsTest() {
        RegisterBeachPrefabs();
        RegisterUiPrefabs();
        RegisterTradePrefabs();
        test.Create("Plain");
        test.Create("Grid")->AddComponent<CashContainer>();
        test.Create("Counter")->AddComponent<Shop>();
    }
    TestWorld test;
};

TEST_P(TradePrefabsTest, MalformedTradeDataNamesTheField) {
    const BadAsset& bad = GetParam();
    const Template made = TemplateRegistry::Make("Bad", bad.builder, nlohmann::json::parse(bad.data));
    ASSERT_TRUE(made);
    const std::string message = AssetErrorOf([&] { made.build(*test.Create("Bad"), made.Data()); });
    EXPECT_NE(message.find(bad.message), std::string::npos) << bad.data << ": " << message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TradePrefabsTest,
    ::testing::Values(
        BadAsset{"CashContainer", R"({"rows": 0, "columns": 3, "volume": [2, 2]})", "field 'rows': must be at least 1"},
        BadAsset{"CashContainer", R"({"rows": 3, "columns": 3})", "field 'volume'"},
        BadAsset{"Shop", R"({"points": [], "customerPoint": "Plain", "shopPoint": "Plain", "cashContainer": "Plain"})",
                 "field 'cashContainer': object 'Plain' has no cash grid"},
        BadAsset{"Shop", R"({"points": [], "customerPoint": "Bus", "shopPoint": "Plain", "cashContainer": "Grid"})",
                 "field 'customerPoint': no object 'Bus' is loaded before it"},
        BadAsset{"ShopDoor", R"({"shop": "Plain", "size": [2, 2, 2]})", "field 'shop': object 'Plain' has no shop"},
        BadAsset{"Cash", R"({"type": 9, "model": {}})", "field 'type': no product kind has the value 9"},
        BadAsset{"Arrow", R"({"volumeRadius": 1})", "field 'model'"},
        BadAsset{"HomePoint", R"({"icon": "Plain", "arrow": "Plain", "shopPoint": "Plain"})",
                 "field 'icon': object 'Plain' has no edge icon"}),
    [](const ::testing::TestParamInfo<BadAsset>& param) { return std::to_string(param.index); });

void EraseObject(nlohmann::json& scene, const std::string& name) {
    auto& objects = scene["objects"];
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](const nlohmann::json& object) { return object["name"] == name; }),
                  objects.end());
}

TEST(TradeSceneTest, AGameSceneWithoutItsShopOrGridIsRefused) {
    struct Case {
        const char* erased;
        const char* message;
    };
    for (const Case c : {Case{"CashGrid", "object 'ShopCounter': field 'cashContainer'"},
                         Case{"ShopCounter", "object 'StoreTrigger': field 'shop'"}}) {
        SCOPED_TRACE(c.erased);
        TempDir assets;
        std::filesystem::copy(SANDSCAN_ASSETS_DIR, assets.Path(), std::filesystem::copy_options::recursive);
        const auto path = assets.Path() / "scenes" / "Game" / "Trade.json";
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(path));
        EraseObject(scene, c.erased);
        std::ofstream(path) << scene.dump(2);
        TempDir save;
        const RunResult run = RunHeadless({"--frames", "3", "--data-dir", save.Path().string()},
                                          {"SANDSCAN_ASSETS=" + assets.Path().string()});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("Trade.json"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
