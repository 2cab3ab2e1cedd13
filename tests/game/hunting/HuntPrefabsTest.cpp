/*
 * Feeds malformed JSON to the hunt's prefab builders and expects an error that says what is wrong,
 * then checks that a built detector takes its reach and angle from the level table. The
 * parameterised cases share a template library that holds only Can, so a lookup of another name
 * has nothing to find. Builders are registered before a template is made from them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Resources.h"
#include "game/core/Settings.h"
#include "game/hunting/TreasureDetector.h"
#include "game/prefabs/Prefabs.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"
#include "support/AssetErrors.h"

namespace {

class HuntPrefabsTest : public ::testing::TestWithParam<BadAsset> {
protected:
    HuntPrefabsTest() {
        RegisterHuntPrefabs();
        // The library is static, so it is emptied here and again in the destructor. A template
        // left by another test could otherwise satisfy a name that a case expects to be missing.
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
    ExpectBuildError(*test.Create("Bad"), bad.builder, bad.data, bad.message);
}

// The queue cases fail at different stages. Junk is not a treasure kind at all, whereas Custom1 is
// a known kind for which the data supplies no template. Likewise Bottle fails because the fixture
// registered only Can.
INSTANTIATE_TEST_SUITE_P(
    Cases, HuntPrefabsTest,
    ::testing::Values(BadAsset{"point without rings", "TreasurePoint", R"({"radius": 0.5, "delay": 1, "rings": []})", "field 'rings'"},
                      BadAsset{"empty queue", "TreasureManager", R"({"trash": ["Can"], "expencive": ["Can"], "treasureQueue": []})",
                               "field 'treasureQueue': needs at least one entry"},
                      BadAsset{"unknown kind", "TreasureManager",
                               R"({"trash": ["Can"], "expencive": ["Can"], "treasureQueue": ["Trash", "Junk"]})",
                               "unknown treasure kind"},
                      BadAsset{"kind without template", "TreasureManager",
                               R"({"trash": ["Can"], "expencive": ["Can"], "treasureQueue": ["Custom1"]})",
                               "kind 'Custom1' has no template"},
                      BadAsset{"unknown trash template", "TreasureManager", R"({"trash": ["Bottle"], "treasureQueue": ["Trash"]})",
                               "field 'trash': no template 'Bottle'"},
                      BadAsset{"unknown shape", "Treasure",
                               R"({"price": 1, "scaleForShop": 1, "model": [{"shape": "blob", "color": "#FFFFFF"}]})",
                               "unknown shape 'blob'"}),
    NamedCase{});

// The detector's reach and sector have one source, the level table: the scene gives the detector neither.
TEST(HuntPrefabsDetectorTest, DetectorStartsWithTheFirstLevelOfTheTable) {
    // The root is set before Settings is first asked for here, so that the level table can be read
    // from the project's assets.
    Resources::SetRoot(SANDSCAN_ASSETS_DIR);
    RegisterHuntPrefabs();
    TestWorld test;
    const DetectorLevel& first = Settings::Instance().GetDetectorLevel(0);
    // The cone gives a reach of 2, yet the detector's distance is compared with the table's first
    // level and not with this number.
    const nlohmann::json data = nlohmann::json::parse(
        R"({"volumeRadius": 0.4, "cone": {"reach": 2, "height": 0, "color": "#FFFFFF80"}})");
    GameObject* object = test.Create("Detector");
    TemplateRegistry::Make("Detector", "TreasureDetector", data).build(*object, data);
    const auto* detector = object->GetComponent<TreasureDetector>();
    ASSERT_NE(detector, nullptr);
    EXPECT_FLOAT_EQ(detector->detectionDistance, first.distance);
    EXPECT_FLOAT_EQ(detector->detectionAngle, first.angle);
    EXPECT_FLOAT_EQ(detector->mesh->material->GetFloat("_Angle"), first.angle) << "the cone shows the same sector";
}

}  // namespace
