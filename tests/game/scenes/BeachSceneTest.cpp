// The beach of the Game scene: its landmarks load, solid scenery keeps the places the game sends the player
// to free and reachable, the walls keep the player on the sand, and repeated scenery shares what it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Resources.h"
#include "game/prefabs/Prefabs.h"
#include "support/TestWorld.h"
#include "support/AssetErrors.h"

namespace {

// Clearance that Reachable() demands around a cell centre: a gap narrower than twice this, 0.7,
// counts as closed.
constexpr float kPlayerRadius = 0.35f;
constexpr int kPalmLayer = 8;

// A rectangle on the ground, given by its centre: width runs along x and depth along z. {0, 10.5,
// 12, 29} therefore spans x from -6 to 6 and z from -4 to 25.
struct Area {
    std::string what;
    float x, z, width, depth;
};

// Where purchasing areas turn into buildings (their pads and buildings are in the Areas scene file).
const std::vector<Area> kPads{
    {"purchasing area west", -16, -2, 3, 3},
    {"purchasing area east", 18, 14, 3, 3},
    {"purchasing area north", -18, 22, 3, 3},
};
// Places the game sends the player to, or that other parts fill (cash grid, trigger volumes).
const std::vector<Area> kWalkableSpots{
    {"cash grid", 12, 4, 3, 3},
    {"bungalow upgrade spot", -8, 7, 2, 2},
    {"start and middle of the beach", 0, 10.5, 12, 29},
};

// Loads the beach scene into a fresh world for each test. Solid() is the one question put to the
// physics; SolidIn() asks it all over an area and Reachable() asks it cell by cell from the
// origin.
class BeachSceneTest : public ::testing::Test {
protected:
    // The order matters: the asset root and the prefab builders have to be in place before the
    // scene file is read, and the physics world is installed before the scene's colliders arrive.
    // The frame lets the loaded objects settle in before a test queries them.
    BeachSceneTest() {
        Resources::SetRoot(SANDSCAN_ASSETS_DIR);
        RegisterBeachPrefabs();
        physics = &PhysicsWorld::Install(test.world());
        LoadSceneFile(test.world(), "scenes/Game/Beach");
        test.Frame();
    }
    // Lighting::Current() is shared by the whole process and outlives the test world, so it goes
    // back to its defaults rather than leaking this scene's light into the next test.
    ~BeachSceneTest() override { Lighting::Current() = Lighting{}; }

    GameObject* Find(const std::string& name) { return FindSceneObject(test.world(), name); }

    // Direct children only. A missing group gives an empty list, so a loop over it checks nothing;
    // the minimum counts in LandmarksAreLoaded rule that out for palms, sunbeds and umbrellas.
    std::vector<GameObject*> Children(const std::string& group) {
        std::vector<GameObject*> children;
        GameObject* root = Find(group);
        if (!root) return children;
        for (Transform* child : root->transform().Children()) children.push_back(&child->gameObject());
        return children;
    }

    // Trigger colliders sense a body without stopping it, so they are passed over: an area covered
    // by a trigger volume still counts as free.
    bool Solid(float x, float z, float radius) const {
        for (const Collider* collider : physics->OverlapCircle({x, 0.f, z}, radius)) {
            if (!collider->isTrigger) return true;
        }
        return false;
    }

    /// A solid point inside the area, or none: circles on a grid, inset by their radius, cover the area.
    std::optional<Vector2> SolidIn(const Area& area) const {
        // Neighbouring centres are at most 0.2 apart, so the middle of four circles is at most
        // 0.142 from a centre, inside the 0.15 radius, and nothing slips between them. A width of
        // 3 gives ceil(2.7 / 0.2) = 14 columns, 0.193 apart. Width and depth must exceed 0.3,
        // because the divisions below need at least one column and row.
        constexpr float kStep = 0.2f, kRadius = 0.15f;
        const int columns = static_cast<int>(std::ceil((area.width - 2 * kRadius) / kStep));
        const int rows = static_cast<int>(std::ceil((area.depth - 2 * kRadius) / kStep));
        for (int i = 0; i <= columns; ++i) {
            for (int j = 0; j <= rows; ++j) {
                // The first and last circles touch the area's edges from inside. For the cash
                // grid, centred on x = 12 and 3 wide, x runs from 10.65 to 13.35, so scenery
                // standing right beside an area doesn't count as blocking it.
                const float x = area.x - area.width / 2 + kRadius + (area.width - 2 * kRadius) * i / columns;
                const float z = area.z - area.depth / 2 + kRadius + (area.depth - 2 * kRadius) * j / rows;
                // The y of the result holds the world's z, and the failure messages print it as
                // such.
                if (Solid(x, z, kRadius)) return Vector2{x, z};
            }
        }
        return std::nullopt;
    }

    /// Grid cells (0.5 units) a player of kPlayerRadius reaches from the origin.
    std::set<std::pair<int, int>> Reachable() const {
        // Ends the search 50 units from the origin. Without a limit, a gap in the walls would let
        // the fill spread over open ground forever instead of failing a check.
        constexpr int kExtent = 100;  // cells each way: far beyond the walls
        // The origin is taken as free without a query; SolidSceneryLeavesTheWalkableSpotsFree
        // covers it, as it lies within the "start and middle of the beach" area.
        std::set<std::pair<int, int>> seen{{0, 0}};
        std::deque<std::pair<int, int>> open{{0, 0}};
        while (!open.empty()) {
            const auto [i, j] = open.front();
            open.pop_front();
            // Steps go along the axes only, so the path can't cut a corner diagonally. A point
            // between two neighbouring centres is at most 0.25 from one of them, less than the
            // player's radius, so even a thin wall across the step is noticed.
            for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const std::pair next{i + di, j + dj};
                if (std::abs(next.first) > kExtent || std::abs(next.second) > kExtent || seen.contains(next)) continue;
                if (Solid(next.first * 0.5f, next.second * 0.5f, kPlayerRadius)) continue;
                // Marked when queued, not when taken out, so a cell enters the queue once. Blocked
                // cells are never stored and may be queried again from another side.
                seen.insert(next);
                open.push_back(next);
            }
        }
        return seen;
    }

    TestWorld test;
    PhysicsWorld* physics = nullptr;
};

TEST_F(BeachSceneTest, LandmarksAreLoaded) {
    for (const char* name : {"Sunlight", "Sand", "Sea", "Road", "BusLane", "BusStop", "Shop", "Bungalow",
                             "BungalowMat", "LifeguardTower", "Bounds"}) {
        EXPECT_NE(Find(name), nullptr) << name;
    }
    EXPECT_EQ(Find("Sea")->GetComponentInChildren<MeshRenderer>()->material->Shader(), "Water");
    EXPECT_GE(Children("Palms").size(), 12u);
    EXPECT_GE(Children("Sunbeds").size(), 8u);
    EXPECT_GE(Children("Umbrellas").size(), 4u);
}

TEST_F(BeachSceneTest, SolidSceneryLeavesTheWalkableSpotsFree) {
    for (const std::vector<Area>* spots : {&kPads, &kWalkableSpots}) {
        for (const Area& spot : *spots) {
            const std::optional<Vector2> solid = SolidIn(spot);
            // gtest evaluates the streamed text only when the check fails, which is when solid
            // holds a point; on success the empty optional isn't dereferenced.
            EXPECT_FALSE(solid) << spot.what << " is blocked at (" << solid->x << ", " << solid->y << ")";
        }
    }
}

TEST_F(BeachSceneTest, TreasureZonesHaveNoSolidSceneryInThem) {
    int zones = 0;
    // The hunt scene is read as data and not loaded into the world, so the beach's own colliders
    // are what the zones are tested against.
    for (const auto& entry : Resources::Load("scenes/Game/Hunt").value("objects", nlohmann::json::array())) {
        if (entry.value("builder", "") != "SpawnZone") continue;
        ++zones;
        const Vector3 at = SceneData::Vec3(entry, "position");
        const Vector3 size = SceneData::Vec3(entry["data"], "size");
        const Area zone{entry["name"].get<std::string>(), at.x, at.z, size.x, size.z};
        const std::optional<Vector2> solid = SolidIn(zone);
        EXPECT_FALSE(solid) << "zone " << zone.what << " is blocked at (" << solid->x << ", " << solid->y << ")";
    }
    // Keeps the test from passing on nothing: with no "objects" list or no SpawnZone entry the
    // loop above would check no zone at all.
    EXPECT_GT(zones, 0);
}

TEST_F(BeachSceneTest, ThePlayerReachesEveryPlaceAndStaysOnTheSand) {
    const std::set<std::pair<int, int>> reachable = Reachable();
    // Turns a position into the nearest half-unit cell of Reachable(): the bus stop at (14, -7.5)
    // becomes cell (28, -15). The places below lie on multiples of 0.5, so they hit their cells
    // exactly.
    auto reaches = [&](float x, float z) { return reachable.contains({std::lround(x * 2), std::lround(z * 2)}); };
    std::map<std::string, Vector2> places{
        {"shop counter", {8, 4}},        {"bus stop", {14, -7.5}},   {"between the sunbeds", {-11.5, 30}},
        {"water's edge", {0, 39.5}},     {"west corner", {-24.5, 39}}, {"east corner", {24.5, -8.5}},
    };
    for (const std::vector<Area>* spots : {&kPads, &kWalkableSpots}) {
        for (const Area& spot : *spots) places[spot.what] = {spot.x, spot.z};
    }
    for (const auto& [what, at] : places) EXPECT_TRUE(reaches(at.x, at.y)) << what;
    // One point beyond the wall on each side. Their cells, at most 84 from the origin, lie within
    // the search's limit of 100, so a leak in a wall would show up here instead of being cut off.
    const std::map<std::string, Vector2> outside{
        {"sea", {0, 42}}, {"road", {0, -12}}, {"west dunes", {-28, 10}}, {"east dunes", {28, 10}}};
    for (const auto& [what, at] : outside) EXPECT_FALSE(reaches(at.x, at.y)) << what;
}

TEST_F(BeachSceneTest, PalmsHaveTheirOwnOpaqueMaterialAndBlockOnThePalmLayer) {
    std::set<const Material*> palmMaterials;
    std::set<const Mesh*> palmMeshes;
    for (GameObject* palm : Children("Palms")) {
        // GetComponent, not GetComponentInChildren: renderer and collider must sit on the palm
        // object itself, where the layer is checked too.
        const auto* renderer = palm->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << palm->Name();
        const auto* trunk = palm->GetComponent<SphereCollider>();
        ASSERT_NE(trunk, nullptr) << palm->Name() << ": the camera's ray must hit the palm's own object";
        EXPECT_FALSE(trunk->isTrigger);
        EXPECT_EQ(palm->Layer(), kPalmLayer);
        EXPECT_FALSE(renderer->material->IsTransparent());
        EXPECT_FLOAT_EQ(renderer->material->MainColor().a, 1.f);
        palmMaterials.insert(renderer->material.get());
        palmMeshes.insert(renderer->mesh.get());
    }
    EXPECT_EQ(palmMaterials.size(), Children("Palms").size()) << "each palm fades on its own";
    // With one material per palm, fewer meshes than materials means that at least two palms use
    // the same mesh.
    EXPECT_LT(palmMeshes.size(), palmMaterials.size()) << "palms of the same kind share their mesh";
    EXPECT_FALSE(palmMaterials.contains(Find("Shop")->GetComponent<MeshRenderer>()->material.get()));
}

TEST_F(BeachSceneTest, RepeatedSceneryInstancesOneMeshAndOneMaterial) {
    std::set<const Mesh*> sunbedMeshes;
    for (GameObject* sunbed : Children("Sunbeds")) sunbedMeshes.insert(sunbed->GetComponent<MeshRenderer>()->mesh.get());
    EXPECT_LE(sunbedMeshes.size(), 2u) << "one mesh per cushion colour";

    // The shop's material is the reference for the rest of the scenery. The checks below compare
    // pointers, so a second material with equal settings would fail them.
    const MaterialPtr& shared = Find("Shop")->GetComponent<MeshRenderer>()->material;
    for (const char* name : {"Sand", "Road", "BusStop", "Bungalow", "LifeguardTower"}) {
        EXPECT_EQ(Find(name)->GetComponentInChildren<MeshRenderer>()->material, shared) << name;
    }
    for (const char* group : {"Sunbeds", "Umbrellas", "Rocks", "Tufts"}) {
        for (GameObject* item : Children(group)) {
            EXPECT_EQ(item->GetComponent<MeshRenderer>()->material, shared) << item->Name();
        }
    }
}

TEST(BeachPrefabsTest, MalformedSceneryNamesTheField) {
    RegisterBeachPrefabs();
    const nlohmann::json box{{"shape", "box"}};
    const struct {
        const char* builder;
        nlohmann::json data;
        const char* message;
    } cases[] = {
        {"Model", {{"parts", {{{"shape", "pyramid"}}}}}, "field 'shape': unknown shape 'pyramid'"},
        {"Model", {{"parts", {{{"shape", "box"}, {"stripes", {{"count", 3}, {"axis", "w"}}}}}}}, "field 'axis'"},
        {"Model", {{"parts", {{{"shape", "box"}, {"color", "@sail"}}}}, {"palette", nlohmann::json::object()}},
         "field 'sail': missing"},
        {"Model", {{"colliders", {{{"center", {1, 2}}}}}}, "field 'colliders': a box needs a positive size"},
        {"Group", {{"builder", "Nothing"}, {"items", nlohmann::json::array()}}, "unknown builder 'Nothing'"},
        {"Group", {{"builder", "Model"}, {"items", {{{"name", "Odd"}, {"data", {{"parts", {box, {{"shape", 1}}}}}}}}}},
         "item 'Odd': field 'shape': expected a text"},
    };
    for (const auto& c : cases) {
        TestWorld test;
        GameObject* root = test.Create("Scenery");
        const Template made = TemplateRegistry::Make("Scenery", c.builder, c.data);
        // The template is made outside the capture, so the expected error has to come from
        // building it. In the last case the first part is a valid box, and the group puts the
        // item's name in front of the second part's error.
        const std::string message = AssetErrorOf([&] { made.build(*root, made.Data()); });
        EXPECT_NE(message.find(c.message), std::string::npos) << c.data.dump() << ": " << message;
    }
}

}  // namespace
