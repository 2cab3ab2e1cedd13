#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Resources.h"
#include "game/prefabs/Prefabs.h"
#include "support/TestWorld.h"
#include "support/AssetErrors.h"

namespace {

struct BadAsset {
    const char* builder;
    const char* data;
    const char* message;
};

class HuntPrefabsTest : public ::testing::TestWithParam<BadAsset> {
protected:
    HuntPrefabsTest() {
        RegisterHuntPrefabs();
        TemplateLibrary::Clear();
        TemplateLibrary::Add(TemplateRegistry::Make("Can", "Treasure",
                                                    nlohmann::json::parse(R"({"price": 3, "scaleForShop": 1,
                                                        "model": [{"shape": "box", "color": "#FF0000"}]})")));
    }
    ~HuntPrefabsTest() override { TemplateLibrary::Clear(); }
    TestWorld test;
};

TEST_P(HuntPrefabsTest, MalformedHuntDataNamesTheField) {
    const BadAsset& bad = GetParam();
    const Template made = TemplateRegistry::Make("Bad", bad.builder, nlohmann::json::parse(bad.data));
    ASSERT_TRUE(made);
    const std::string message = AssetErrorOf([&] { made.build(*test.Create("Bad"), made.Data()); });
    EXPECT_NE(message.find(bad.message), std::string::npos) << bad.data << ": " << message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HuntPrefabsTest,
    ::testing::Values(BadAsset{"TreasurePoint", R"({"radius": 0.5, "delay": 1, "rings": []})", "field 'rings'"},
                      BadAsset{"TreasureManager", R"({"trash": ["Can"], "expencive": ["Can"], "treasureQueue": []})",
                               "field 'treasureQueue': needs at least one entry"},
                      BadAsset{"TreasureManager",
                               R"({"trash": ["Can"], "expencive": ["Can"], "treasureQueue": ["Trash", "Junk"]})",
                               "unknown treasure kind"},
                      BadAsset{"TreasureManager",
                               R"({"trash": ["Can"], "expencive": ["Can"], "treasureQueue": ["Custom1"]})",
                               "kind 'Custom1' has no template"},
                      BadAsset{"TreasureManager", R"({"trash": ["Bottle"], "treasureQueue": ["Trash"]})",
                               "field 'trash': no template 'Bottle'"},
                      BadAsset{"Treasure",
                               R"({"price": 1, "scaleForShop": 1, "model": [{"shape": "blob", "color": "#FFFFFF"}]})",
                               "unknown shape 'blob'"}),
    [](const ::testing::TestParamInfo<BadAsset>& param) { return std::to_string(param.index); });

}  // namespace
