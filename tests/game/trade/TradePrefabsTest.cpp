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
#include "support/CaseName.h"
#include "support/RunSandscan.h"
#include "support/TestWorld.h"

namespace {

// Checks errors in trade data at two levels. The parameterised cases hand one malformed JSON
// object to one builder inside a small world and expect a message naming the field. The scene test
// runs the whole game headless on an edited copy of the assets and expects it to exit with an
// error. In both, links between objects are looked up by name among those already loaded, so the
// fixture creates its link targets first.
class TradePrefabsTest : public ::testing::TestWithParam<BadAsset> {
protected:
    TradePrefabsTest() {
        RegisterBeachPrefabs();
        RegisterUiPrefabs();
        RegisterTradePrefabs();
        // "Plain" can be found but has no component, which gives the "has no ..." errors. "Bus" is
        // deliberately not created, which gives the "no object" error.
        test.Create("Plain");
        test.Create("Grid")->AddComponent<CashContainer>();
        test.Create("Counter")->AddComponent<Shop>();
    }
    TestWorld test;
};

TEST_P(TradePrefabsTest, MalformedTradeDataNamesTheField) {
    const BadAsset& bad = GetParam();
    ExpectBuildError(*test.Create("Bad"), bad.builder, bad.data, bad.message);
}

// Each row expects the message for one field. In the HomePoint row "Plain" is no arrow either, so
// that row also relies on the icon being looked up first.
INSTANTIATE_TEST_SUITE_P(
    Cases, TradePrefabsTest,
    ::testing::Values(
        BadAsset{"no rows", "CashContainer", R"({"rows": 0, "columns": 3, "volume": [2, 2]})", "field 'rows': must be at least 1"},
        BadAsset{"grid without volume", "CashContainer", R"({"rows": 3, "columns": 3})", "field 'volume'"},
        BadAsset{"cash container that is no grid", "Shop", R"({"points": [], "customerPoint": "Plain", "shopPoint": "Plain", "cashContainer": "Plain"})",
                 "field 'cashContainer': object 'Plain' has no cash grid"},
        BadAsset{"customer point loaded later", "Shop", R"({"points": [], "customerPoint": "Bus", "shopPoint": "Plain", "cashContainer": "Grid"})",
                 "field 'customerPoint': no object 'Bus' is loaded before it"},
        BadAsset{"door of no shop", "ShopDoor", R"({"shop": "Plain", "size": [2, 2, 2]})", "field 'shop': object 'Plain' has no shop"},
        BadAsset{"unknown product kind", "Cash", R"({"type": 9, "model": {}})", "field 'type': no product kind has the value 9"},
        BadAsset{"arrow without model", "Arrow", R"({"volumeRadius": 1})", "field 'model'"},
        BadAsset{"icon that is no edge icon", "HomePoint", R"({"icon": "Plain", "arrow": "Plain", "shopPoint": "Plain"})",
                 "field 'icon': object 'Plain' has no edge icon"}),
    NamedCase{});

// Compacts the array in place and keeps the order of the rest, which matters because objects refer
// to earlier ones. Each object must have a "name", since reading a missing key from const JSON is
// not allowed. A name that is not found changes nothing.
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
    // The error blames the object that holds the broken link, not the one that is gone: without
    // CashGrid it is ShopCounter, and without ShopCounter it is StoreTrigger.
    for (const Case c : {Case{"CashGrid", "object 'ShopCounter': field 'cashContainer'"},
                         Case{"ShopCounter", "object 'StoreTrigger': field 'shop'"}}) {
        SCOPED_TRACE(c.erased);
        TempDir assets;
        // A full copy, so the edit below leaves the real assets alone.
        std::filesystem::copy(SANDSCAN_ASSETS_DIR, assets.Path(), std::filesystem::copy_options::recursive);
        const auto path = assets.Path() / "scenes" / "Game" / "Trade.json";
        // The temporary stream closes at the end of this statement, before the same file is opened
        // for writing.
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(path));
        EraseObject(scene, c.erased);
        // This temporary also closes at once, so the text is on disk before the game starts.
        std::ofstream(path) << scene.dump(2);
        // An empty directory of its own, so no earlier save can affect the run.
        TempDir save;
        const RunResult run = RunHeadless({"--frames", "3", "--data-dir", save.Path().string()},
                                          {"SANDSCAN_ASSETS=" + assets.Path().string()});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("Trade.json"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
