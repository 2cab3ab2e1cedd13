/*
 * Runs navigation bakes through whole frames of a small test world and judges them from outside,
 * by the error text, the bake count and how far NearestPoint shifts a probe. A test builds its
 * ground and scenery, runs frames so that the mesh is ready, and then asks for near points or sets
 * destinations. A probe that barely moves stands on the mesh, while one that moves far stands
 * where the mesh was cut. The parameterized suites vary the ground and the scenery on it; the
 * single tests cover scene changes, bakes started ahead, late installation and repeatability.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "NavFixture.h"

namespace {

// Size and cellSize count only when surface is true, since no ground is made otherwise. Without an
// agent the test stops after checking the error text.
struct BakeErrorCase {
    const char* name;
    bool surface;
    Vector2 size;
    float cellSize;
    bool agent;
    const char* error;  // a part of LastError(), or "" for none
};

class NavBakeErrorTest : public NavFixture, public ::testing::WithParamInterface<BakeErrorCase> {};

TEST_P(NavBakeErrorTest, SceneWithoutUsableGroundReportsWhy) {
    const BakeErrorCase& bake = GetParam();
    // The cell size is set before the first frame runs, so the first bake already sees the value
    // of the case.
    if (bake.surface) Ground(bake.size)->cellSize = bake.cellSize;
    NavMeshAgent* agent = bake.agent ? Agent({0, 0, 0}) : nullptr;
    test.Frames(2);
    EXPECT_FALSE(navigation.Baked());
    // An empty expectation needs its own branch: find("") succeeds on any string, so the substring
    // check would pass whatever the error said.
    if (*bake.error) {
        EXPECT_NE(navigation.LastError().find(bake.error), std::string::npos) << navigation.LastError();
    } else {
        EXPECT_EQ(navigation.LastError(), "");
    }
    if (!agent) return;
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({3, 0, 0}));
    // The refused destination must leave no trace, so the agent gets ten frames in which to move
    // and is then compared exactly with its start.
    test.Frames(10);
    EXPECT_EQ(At(agent), Vector3{0.f});
}

// The sizes sit at the edge of what can be baked. A ground 0.8 wide leaves at most 0.4 from its
// middle line to either side, and 40 / 0.005 gives 8000 cells a side, or 64 million in all. The
// row with neither surface nor agent shows that a missing mesh is no error when nobody needs one.
INSTANTIATE_TEST_SUITE_P(
    NavBakeErrors, NavBakeErrorTest,
    ::testing::Values(BakeErrorCase{"AgentsWithoutSurface", false, {}, 0.25f, true, "no NavMeshSurface"},
                      BakeErrorCase{"NothingToNavigate", false, {}, 0.25f, false, ""},
                      BakeErrorCase{"TooNarrowForTheRadius", true, {0.8f, 20}, 0.25f, true, "no room"},
                      BakeErrorCase{"NoSize", true, {0, 10}, 0.25f, true, "'Ground'"},
                      BakeErrorCase{"NoCellSize", true, {10, 10}, 0, true, "cell size"},
                      BakeErrorCase{"CellsTooFine", true, {40, 40}, 0.005f, true, "larger cell size"}),
    [](const auto& param) { return std::string(param.param.name); });

// A blocked point must be moved by more than 0.3 and an open one by less than 0.01. Points in
// between would fail either way, so probes belong well inside or well outside an obstacle.
struct Probe {
    Vector3 point;
    bool blocked;
};

// The build step is a plain function pointer, so the lambdas given for it can't capture anything;
// what they need comes in through the test world.
struct BlockCase {
    const char* name;
    void (*build)(TestWorld& test);
    std::vector<Probe> probes;
};

class NavBakeSceneryTest : public NavFixture, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(NavBakeSceneryTest, SolidCollidersThatBlockThePlayerCutTheMesh) {
    Ground({20, 20});
    GetParam().build(test);
    // The scenery has to stand before this frame, because the probes below read the mesh that is
    // baked from it.
    test.Frame();
    ASSERT_TRUE(navigation.Baked()) << navigation.LastError();
    for (const Probe& probe : GetParam().probes) {
        Vector3 nearest;
        ASSERT_TRUE(navigation.NearestPoint(probe.point, nearest));
        const float moved = PlanarDistance(nearest, probe.point);
        if (probe.blocked) {
            EXPECT_GT(moved, 0.3f) << probe.point.x << ", " << probe.point.z;
        } else {
            EXPECT_LT(moved, 0.01f) << probe.point.x << ", " << probe.point.z;
        }
    }
}

// The box reaches from -1 to 1 in x and z around its object. The position is local, so with a
// parent it is an offset from that parent.
GameObject* Crate(TestWorld& test, const Vector3& position = Vector3{0.f}, Transform* parent = nullptr) {
    GameObject* crate = test.Create("Crate", parent);
    crate->transform().SetLocalPosition(position);
    crate->AddComponent<BoxCollider>()->size = {2, 1, 2};
    return crate;
}

const Probe kCentreBlocked{{0, 0, 0}, true};
const Probe kCentreOpen{{0, 0, 0}, false};
// This point lies 1.5 beyond the crate's edge at x = 1, which leaves room for the margin that the
// mesh keeps around obstacles.
const Probe kBesideOpen{{2.5f, 0, 0}, false};

INSTANTIATE_TEST_SUITE_P(
    NavBakeScenery, NavBakeSceneryTest,
    ::testing::Values(
        BlockCase{"SolidBox", [](TestWorld& scene) { Crate(scene); },
                  {kCentreBlocked, {{0.9f, 0, 0.9f}, true}, kBesideOpen}},
        BlockCase{"Trigger", [](TestWorld& scene) { Crate(scene)->GetComponent<BoxCollider>()->isTrigger = true; },
                  {kCentreOpen}},
        BlockCase{"OnDynamicBody", [](TestWorld& scene) { Crate(scene)->AddComponent<Rigidbody>(); }, {kCentreOpen}},
        BlockCase{"OnKinematicBody",
                  [](TestWorld& scene) { Crate(scene)->AddComponent<Rigidbody>()->isKinematic = true; },
                  {kCentreBlocked}},
        BlockCase{"CarriedByParentBody",
                  [](TestWorld& scene) {
                      // The crate has no body of its own here. It counts as movable through the
                      // body on its parent, so the bake has to look up the hierarchy and not just
                      // at the collider's object.
                      GameObject* cart = scene.Create("Cart");
                      cart->AddComponent<Rigidbody>();
                      Crate(scene, Vector3{0.f}, &cart->transform());
                  },
                  {kCentreOpen}},
        BlockCase{"OnAnAgent",
                  [](TestWorld& scene) {
                      // The agent is on the parent, too: a collider carried by an agent must not
                      // cut the ground from under that agent.
                      GameObject* walker = scene.Create("Walker");
                      walker->AddComponent<NavMeshAgent>();
                      Crate(scene, Vector3{0.f}, &walker->transform());
                  },
                  {kCentreOpen}},
        BlockCase{"DisabledCollider",
                  [](TestWorld& scene) { Crate(scene)->GetComponent<BoxCollider>()->SetEnabled(false); },
                  {kCentreOpen}},
        BlockCase{"InactiveObject", [](TestWorld& scene) { Crate(scene)->SetActive(false); }, {kCentreOpen}},
        BlockCase{"Sphere", [](TestWorld& scene) { scene.Create("Palm")->AddComponent<SphereCollider>()->radius = 1; },
                  {kCentreBlocked, {{0.9f, 0, 0}, true}, {{1.3f, 0, 1.3f}, false}, kBesideOpen}},
        // A post thinner than a cell still blocks.
        BlockCase{"ThinPost",
                  [](TestWorld& scene) { scene.Create("Post")->AddComponent<SphereCollider>()->radius = 0.05f; },
                  {kCentreBlocked}},
        BlockCase{"TurnedBox",
                  [](TestWorld& scene) {
                      // After the turn the fence reaches z = 3 but only x = 0.5, so (0, 0, 2.5) is
                      // blocked and (2.5, 0, 0) is open. A bake that ignored the rotation would
                      // give the opposite.
                      GameObject* fence = scene.Create("Fence");
                      fence->transform().SetEulerAngles({0, 90, 0});  // its x now runs along world z
                      fence->AddComponent<BoxCollider>()->size = {6, 1, 1};
                  },
                  {kCentreBlocked, {{0, 0, 2.5f}, true}, kBesideOpen}},
        BlockCase{"ScaledBox",
                  [](TestWorld& scene) {
                      // Scale 4 times size 1 puts the edge at 2, so 1.8 is inside and 3.5 is
                      // clear. With the scale ignored the edge would be at 0.5.
                      GameObject* crate = scene.Create("Crate");
                      crate->transform().SetLocalScale({4, 1, 4});
                      crate->AddComponent<BoxCollider>()->size = {1, 1, 1};
                  },
                  {{{1.8f, 0, 1.8f}, true}, {{3.5f, 0, 0}, false}}},
        BlockCase{"ChildWithCenterUnderTurnedParent",
                  [](TestWorld& scene) {
                      // The parent's turn applies to the holder's offset and to the collider's
                      // centre alike. Leaving out the centre would put the box at (5, 0, 0), and
                      // leaving out the turn would put it at (5, 0, 2), so the open and blocked
                      // probes tell these mistakes apart.
                      GameObject* hut = scene.Create("Hut");
                      hut->transform().SetPosition({3, 0, 0});
                      hut->transform().SetEulerAngles({0, 90, 0});
                      GameObject* holder = scene.Create("Collider", &hut->transform());
                      holder->transform().SetLocalPosition({0, 0, 2});  // world (5, 0, 0)
                      auto* box = holder->AddComponent<BoxCollider>();
                      box->size = {1, 1, 1};
                      box->center = {2, 0, 0};  // world (5, 0, -2)
                  },
                  {{{5, 0, -2}, true}, {{5, 0, 0}, false}, {{3, 0, 0}, false}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(NavigationSceneTest, BakesOncePerSceneFromThatScenesScenery) {
    TestWorld test;
    NavigationWorld& navigation = NavigationWorld::Install(test.world());
    const auto ground = [](World& world) {
        world.CreateObject("Ground")->AddComponent<NavMeshSurface>()->size = {20, 20};
    };
    test.world().RegisterScene("Open", ground);
    // The ground lambda is captured by copy, so the stored scene callback does not refer to a
    // local variable of the test.
    test.world().RegisterScene("Walled", [ground](World& world) {
        ground(world);
        // The wall is as deep as the ground and crosses its middle from x = -1 to 1. The nearest
        // walkable point to the centre is therefore more than 1 away.
        world.CreateObject("Wall")->AddComponent<BoxCollider>()->size = {2, 1, 20};
    });
    const auto centre = [&] {
        Vector3 nearest;
        EXPECT_TRUE(navigation.NearestPoint(Vector3{0.f}, nearest));
        return PlanarDistance(nearest, Vector3{0.f});
    };

    test.world().LoadSceneImmediately("Open");
    // Ten frames with a count of one show that an unchanged scene is not baked again every frame.
    test.Frames(10);
    EXPECT_EQ(navigation.BakeCount(), 1);
    EXPECT_LT(centre(), 0.01f);

    test.world().LoadScene("Walled");
    test.Frame();  // the load comes at the end of the frame: the old mesh goes with the old scene
    EXPECT_FALSE(navigation.Baked());
    test.Frames(10);
    // The count carries on across scene loads, so the second scene adds one to the first scene's
    // bake.
    EXPECT_EQ(navigation.BakeCount(), 2);
    EXPECT_GT(centre(), 1.f);
}

// A bake started ahead on a worker serves the bake due next only while the scene gives the same input: scenery
// that moved in between is baked afresh, so what the mesh cuts is what stands when it is needed.
class NavBakeAheadTest : public NavFixture {
protected:
    // Close to zero when the origin is walkable, larger when an obstacle covers it.
    float CentreMoved() {
        Vector3 nearest;
        EXPECT_TRUE(navigation.NearestPoint(Vector3{0.f}, nearest));
        return PlanarDistance(nearest, Vector3{0.f});
    }
};

TEST_F(NavBakeAheadTest, TheMeshBakedAheadServesOnlyAnUnchangedScene) {
    NavMeshSurface* ground = Ground({20, 20});
    BoxCollider* crate = Box({0, 0, 0}, {2, 2});
    // The bake started here and the one due in the next frame add up to a single count, so the
    // early result was taken and not repeated.
    navigation.BakeAhead();
    test.Frame();
    ASSERT_TRUE(navigation.Baked()) << navigation.LastError();
    EXPECT_EQ(navigation.BakeCount(), 1);
    EXPECT_GT(CentreMoved(), 0.3f);

    crate->transform().SetPosition({6, 0, 0});
    ground->SetEnabled(false);  // a bake is due again
    ground->SetEnabled(true);
    navigation.BakeAhead();
    crate->transform().SetPosition({0, 0, 6});  // moved after the bake ahead started
    test.Frame();
    // The count rises by one, not two: the early bake made with the crate at (6, 0, 0) is dropped
    // without being counted. If it had been used, the point (0, 0, 6) would still be open.
    EXPECT_EQ(navigation.BakeCount(), 2);
    EXPECT_LT(CentreMoved(), 0.01f);
    Vector3 nearest;
    ASSERT_TRUE(navigation.NearestPoint({0, 0, 6}, nearest));
    EXPECT_GT(PlanarDistance(nearest, {0, 0, 6}), 0.3f) << "the crate where it stands now";
}

TEST(NavigationInstallTest, PicksUpSurfacesAndAgentsEnabledBeforeIt) {
    TestWorld test;
    test.Create("Ground")->AddComponent<NavMeshSurface>()->size = {20, 20};
    GameObject* walker = test.Create("Walker");
    auto* agent = walker->AddComponent<NavMeshAgent>();
    // This frame runs with no navigation world installed, so the surface and the agent are already
    // enabled when Install has to find them.
    test.Frame();
    NavigationWorld& navigation = NavigationWorld::Install(test.world());
    // A second Install on the same world hands back the existing instance instead of replacing it.
    EXPECT_EQ(&NavigationWorld::Install(test.world()), &navigation);
    EXPECT_EQ(NavigationWorld::Get(), &navigation);
    test.Frame();
    EXPECT_TRUE(navigation.Baked());
    EXPECT_TRUE(agent->SetDestination({5, 0, 0}));
}

/// Eight agents crossing a yard round three crates; every agent's position every frame.
std::vector<Vector3> CrossTheYard() {
    TestWorld test;
    NavigationWorld::Install(test.world());
    test.Create("Ground")->AddComponent<NavMeshSurface>()->size = {30, 30};
    for (const Vector3& at : {Vector3{0, 0, 0}, Vector3{4, 0, 3}, Vector3{-3, 0, -4}}) {
        GameObject* crate = test.Create("Crate");
        crate->transform().SetPosition(at);
        crate->AddComponent<BoxCollider>()->size = {2, 1, 2};
    }
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        // The step is a quarter of pi, which spreads the eight walkers evenly on a circle of
        // radius 12, inside the ground's edge at 15.
        const float angle = static_cast<float>(i) * 0.785398f;
        GameObject* walker = test.Create("Walker" + std::to_string(i));
        walker->transform().SetPosition({12 * std::cos(angle), 0, 12 * std::sin(angle)});
        agents.push_back(walker->AddComponent<NavMeshAgent>());
        // Speeds run from 3.0 to 4.4, so the walkers don't all reach the middle together.
        agents.back()->speed = 3.f + 0.2f * static_cast<float>(i);
    }
    test.Frame();
    // Destinations are set after the first frame, once there is a mesh to plan on. Negating the
    // position picks the point straight across the circle, so the routes meet around the centre
    // crates.
    for (NavMeshAgent* agent : agents) agent->SetDestination(-agent->transform().Position());
    std::vector<Vector3> positions;
    for (int frame = 0; frame < 900; ++frame) {
        test.Frame();
        // Positions are stored frame by frame with the agents in a fixed order, 900 x 8 = 7200
        // entries, and the determinism test relies on this layout.
        for (const NavMeshAgent* agent : agents) positions.push_back(agent->transform().Position());
    }
    return positions;
}

TEST(NavigationDeterminismTest, SameInputsGiveTheSamePositionsBitForBit) {
    const std::vector<Vector3> first = CrossTheYard();
    const std::vector<Vector3> second = CrossTheYard();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats: even 0 and -0 would count as different.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vector3)), 0);
    // They did walk: each agent ends near the opposite side.
    const size_t agents = 8;
    // The first eight entries are the first recorded frame and the last eight the final one. For
    // agent 3 the end is entry 7200 - 8 + 3 = 7195.
    for (size_t i = 0; i < agents; ++i) {
        const Vector3& start = first[i];
        const Vector3& end = first[first.size() - agents + i];
        EXPECT_LT(PlanarDistance(end, -start), 1.f) << i << ": " << end.x << ", " << end.z;
    }
}

}  // namespace
