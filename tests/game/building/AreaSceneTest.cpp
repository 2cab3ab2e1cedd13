// The purchasing areas of the Game scene: where they stand, what they cost, where their buildings go, and the
// money stack on the player. Malformed area data is an asset error naming the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/building/PurchasingArea.h"
#include "game/building/Stack.h"
#include "game/core/SaveManager.h"
#include "game/hunting/SpawnZone.h"
#include "game/prefabs/Prefabs.h"
#include "game/scenes/Scenes.h"
#include "support/AssetErrors.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

namespace {

// Loads the real Game scene without a save, so the tests judge the shipped data and not a model of
// it. The raw pointers kept here point into the test world and hold as long as it does.
class AreaSceneTest : public ::testing::Test {
protected:
    /// A treasure point's volume reaches this far from its centre.
    static constexpr float kPointRadius = 0.55f;

    // The order counts. The asset root is set and the shared template library emptied before the
    // scenes are registered, so nothing from an earlier test is picked up, and physics, tweens and
    // navigation are in place before the scene's objects are loaded.
    AreaSceneTest() {
        PlayerPrefs::Install(nullptr);
        Resources::SetRoot(SANDSCAN_ASSETS_DIR);
        TemplateLibrary::Clear();
        RegisterScenes(test.world());
        physics = &PhysicsWorld::Install(test.world());
        TweenManager::Install(test.world());
        NavigationWorld::Install(test.world());
        LoadSceneFile(test.world(), "scenes/Game");
        test.Frames(2);  // the start, then the load of the (empty) saved areas
        areas = test.world().FindObjectsOfType<PurchasingArea>();
    }
    ~AreaSceneTest() override { PlayerPrefs::Install(nullptr); }

    GameObject* Find(const std::string& name) { return FindSceneObject(test.world(), name); }

    TestWorld test;
    PhysicsWorld* physics = nullptr;
    std::vector<PurchasingArea*> areas;
};

TEST_F(AreaSceneTest, ThreeAreasOnTheReservedPadsEachDearerThanTheLast) {
    // The rows are matched to the areas by index, so the order in which the world lists the areas
    // is part of what is tested: moving an area within the scene file can fail this test even if
    // its position is right.
    const struct {
        const char* name;
        float x, z;
    } pads[] = {{"BeachBarArea", 18, 14}, {"IceCreamArea", -16, -2}, {"SurfShopArea", -18, 22}};
    // The count is asserted, not just expected, because the loop below indexes the pads by area
    // and would run past the three rows.
    ASSERT_EQ(areas.size(), 3u);
    ASSERT_NE(SaveManager::Instance(), nullptr);
    EXPECT_EQ(SaveManager::Instance()->Areas().size(), 3u) << "every area registers in its start step";
    int previousPrice = 0;
    for (size_t i = 0; i < areas.size(); ++i) {
        const PurchasingArea& area = *areas[i];
        SCOPED_TRACE(pads[i].name);
        EXPECT_EQ(area.gameObject().Name(), pads[i].name);
        EXPECT_NEAR(area.transform().Position().x, pads[i].x, 1e-4f);
        EXPECT_NEAR(area.transform().Position().z, pads[i].z, 1e-4f);
        EXPECT_GT(area.price, previousPrice);
        previousPrice = area.price;
        // With nothing paid yet the label shows the full price, so an area costing 100 reads
        // "100$".
        EXPECT_EQ(area.text->text, std::to_string(area.price) + "$");
    }
    EXPECT_LE(areas[0]->price, 150) << "the first area is within reach after a few sales";
}

// Solid buildings must leave the treasure zones free too: a point inside one could never be dug up, and its zone
// would never refill.
TEST_F(AreaSceneTest, BuildingsStandClearOfTheBeachSceneryAndOfTheTreasureZones) {
    // A record with the full price in the bank and the flag set makes an area put up its building
    // without a player or money. The frame after it lets the world take the new buildings in
    // before they are probed.
    for (PurchasingArea* area : areas) area->SetSavableData({area->gameObject().Name(), area->price, true});
    test.Frame();
    const std::vector<SpawnZone*> zones = test.world().FindObjectsOfType<SpawnZone>(true);
    // With no zones found, the search below would pass whatever the buildings cover, so at least
    // five are demanded first.
    ASSERT_GT(zones.size(), 4u);
    // Finds a zone whose points could touch `at`. The zone is widened by the point radius, as a
    // point on its rim reaches beyond it: a zone 4 wide counts up to 2 + 0.55 = 2.55 from its
    // centre. Height and the zone's rotation are left out of the test.
    auto zoneAt = [&](const Vector3& at) -> const SpawnZone* {
        for (const SpawnZone* zone : zones) {
            const Vector3 centre = zone->transform().Position();
            if (std::abs(at.x - centre.x) < zone->size.x / 2 + kPointRadius &&
                std::abs(at.z - centre.z) < zone->size.z / 2 + kPointRadius) {
                return zone;
            }
        }
        return nullptr;
    };
    for (const PurchasingArea* area : areas) {
        ASSERT_NE(area->Building(), nullptr);
        const Transform& building = area->Building()->transform();
        for (const BoxCollider* wall : area->Building()->GetComponentsInChildren<BoxCollider>()) {
            // Points over the footprint, inset a little from its edge.
            const Vector3 half = wall->size * 0.5f - Vector3{0.1f};
            // A quarter is exact in floating point, so both loops land on -1 and 1 and give 9 by 9
            // = 81 points per box. For a box 4 wide the half is 2 - 0.1 = 1.9, and the points run
            // from -1.9 to 1.9 in steps of 0.475.
            for (float u = -1.f; u <= 1.f; u += 0.25f) {
                for (float v = -1.f; v <= 1.f; v += 0.25f) {
                    // Going through the wall's own transform keeps the grid on the footprint when
                    // the building is turned or scaled.
                    const Vector3 at = wall->transform().TransformPoint({half.x * u, 0.f, half.z * v});
                    if (const SpawnZone* zone = zoneAt(at)) {
                        // The failure is added without leaving the loop, so one run reports the
                        // whole extent of an overlap.
                        ADD_FAILURE() << area->gameObject().Name() << " stands in zone '" << zone->gameObject().Name()
                                      << "' at (" << at.x << ", " << at.z << ")";
                    }
                    // The probe's radius of 0.05 is smaller than the inset of 0.1, so on an
                    // unscaled wall it stays inside the footprint and a neighbour that merely
                    // touches the edge is not reported.
                    for (const Collider* other : physics->OverlapCircle(at, 0.05f)) {
                        // Triggers are sensing volumes that block nothing, and the building's own
                        // parts are bound to be found at these points, so neither counts as an
                        // overlap.
                        if (other->isTrigger || other->transform().IsChildOf(building)) continue;
                        ADD_FAILURE() << area->gameObject().Name() << " overlaps '" << other->gameObject().Name()
                                      << "' of '" << other->transform().Root().gameObject().Name() << "' at ("
                                      << at.x << ", " << at.z << ")";
                    }
                }
            }
        }
    }
}

TEST_F(AreaSceneTest, ThePlayerCarriesTheMoneyStackOnItsTurningModel) {
    const Stack* stack = test.world().FindObjectOfType<Stack>();
    ASSERT_NE(stack, nullptr);
    // The parent has to be the "Body" child and not the player itself, or the stack would stay put
    // while the model turns.
    EXPECT_EQ(stack->transform().Parent(), Find("Player")->transform().Find("Body"));
    EXPECT_EQ(stack->text.Get(), Find("MoneyText")->GetComponent<Text>());
    EXPECT_GT(stack->PriceForOne(), 0);
}

// Builds one component from broken data per case and expects an error that names the field at
// fault.
class AreaPrefabsTest : public ::testing::TestWithParam<BadAsset> {
protected:
    // The template library is shared by the whole process, so it is emptied before and after.
    // "Hut" is registered so that a case with a valid building gets past the template lookup to
    // the field it is about, while "Castle" stays unknown.
    AreaPrefabsTest() {
        TemplateLibrary::Clear();
        RegisterAreaPrefabs();
        TemplateLibrary::Add(Template("Hut", [](GameObject&, const nlohmann::json&) {}));
    }
    ~AreaPrefabsTest() override { TemplateLibrary::Clear(); }
    TestWorld test;
};

TEST_P(AreaPrefabsTest, MalformedAreaDataNamesTheField) {
    const BadAsset& bad = GetParam();
    // The bad object gets a parent without children of other names, which the "follow" case needs
    // in order to fail on the missing "Body".
    GameObject* parent = test.Create("Carrier");
    ExpectBuildError(*test.Create("Bad", &parent->transform()), bad.builder, bad.data, bad.message);
}

// The four PurchasingArea rows share one set of values and differ from it in a single field, so
// the message cannot come from another one. A new row should keep to that.
INSTANTIATE_TEST_SUITE_P(
    Cases, AreaPrefabsTest,
    ::testing::Values(
        BadAsset{"price zero", "PurchasingArea", R"({"price": 0, "prefab": "Hut", "volume": [2, 2], "text": {}})",
                "field 'price': must be above 0"},
        BadAsset{"unknown building", "PurchasingArea",
                R"({"price": 10, "prefab": "Castle", "volume": [2, 2], "text": {}})",
                "field 'prefab': no template 'Castle'"},
        BadAsset{"no volume", "PurchasingArea", R"({"price": 10, "prefab": "Hut", "text": {}})", "field 'volume'"},
        BadAsset{"no text", "PurchasingArea", R"({"price": 10, "prefab": "Hut", "volume": [2, 2]})", "field 'text'"},
        BadAsset{"stack item price zero", "MoneyStack", R"({"priceForOne": 0, "item": "Hut"})",
                "field 'priceForOne': must be above 0"},
        BadAsset{"stack rides on a missing model", "MoneyStack", R"({"priceForOne": 5, "item": "Hut", "follow": "Body"})",
                "field 'follow': the parent has no child 'Body'"},
        BadAsset{"flat money item", "MoneyItem", R"({"size": [0.4, 0, 0.2], "color": "#00FF00"})",
                "field 'size': must be positive"},
        BadAsset{"burst without colours", "Burst", R"({"count": 5, "radius": 1, "colors": []})", "field 'colors'"}),
    NamedCase());

}  // namespace
