/*
 * Checks how renderers become draw batches: what is culled, what shares an instanced draw, and in
 * which order the batches come. Sources are collected from the active renderers, and the queue is
 * built from them for a camera or for the light's view. A batch names a mesh, a material and a
 * range in one shared array of instance matrices, so the tests read positions from the fourth
 * column of those matrices. The last tests check the frustum alone and the merging of static
 * scenery into single meshes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/ScreenSize.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "support/TestWorld.h"

namespace {

class RenderQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* cameraObject = test.Create("Camera");
        camera = cameraObject->AddComponent<Camera>();
        cameraObject->transform().SetPosition({0, 10, -20});
        cameraObject->transform().LookAt(Vector3{0, 0, 10});
    }

    MeshRenderer* Add(const MeshPtr& mesh, const MaterialPtr& material, Vector3 position) {
        GameObject* object = test.Create("Thing");
        object->transform().SetPosition(position);
        return object->AddComponent<MeshRenderer>(mesh, material);
    }

    // Runs a frame first so that the objects just added take part, then builds for the fixture's
    // camera. The result is the fixture's own queue, so another call overwrites what an earlier
    // reference shows.
    RenderQueue& Built() {
        test.Frame();
        queue.Build(*camera, RenderQueue::CollectSources());
        return queue;
    }

    TestWorld test;
    Camera* camera = nullptr;
    RenderQueue queue;
    // The tests reuse these pointers on purpose: things are drawn together when they share the
    // same mesh and material objects.
    MeshPtr palm = std::make_shared<Mesh>(MeshFactory::Cylinder());
    MeshPtr rock = std::make_shared<Mesh>(MeshFactory::Sphere());
    MaterialPtr lit = MakeMaterial("Lit");
};

TEST_F(RenderQueueTest, RepeatedMeshesWithOneMaterialBecomeOneInstancedDraw) {
    for (int i = 0; i < 60; ++i) Add(palm, lit, {static_cast<float>(i % 10) - 5.f, 0, static_cast<float>(i / 10) * 3.f});
    for (int i = 0; i < 40; ++i) Add(rock, lit, {static_cast<float>(i % 8) - 4.f, 0, 1.f + static_cast<float>(i / 8) * 3.f});
    const MaterialPtr red = MakeMaterial("Lit", Color{1, 0, 0, 1});
    for (int i = 0; i < 5; ++i) Add(rock, red, {static_cast<float>(i), 0, 0});
    const RenderQueue& built = Built();
    // The batches are 60 palms, 40 rocks and 5 red rocks. The red ones use the same mesh and
    // shader but another material object, so they stay apart.
    ASSERT_EQ(built.Opaque().size(), 3u);
    // The batches' instance ranges share out the matrices without overlap.
    std::vector<int> owners(built.Instances().size(), 0);
    for (const DrawBatch& batch : built.Opaque()) {
        // Counts how many batches claim each matrix. All 105 must be claimed exactly once, and
        // at() throws if a range runs past the end.
        for (uint32_t i = 0; i < batch.instanceCount; ++i) ++owners.at(batch.firstInstance + i);
    }
    EXPECT_EQ(owners, std::vector<int>(105, 1));
}

TEST_F(RenderQueueTest, LargeOpaqueThingsComeLastSoDepthHidesWhatTheyCover) {
    Add(std::make_shared<Mesh>(MeshFactory::Plane({100, 100})), lit, {0, 0, 0});
    Add(rock, lit, {0, 0.5f, 5});
    const RenderQueue& built = Built();
    ASSERT_EQ(built.Opaque().size(), 2u);
    // The plane was added first, so the rock in front shows that the order comes from size and not
    // from the order of adding.
    EXPECT_EQ(built.Opaque().front().mesh, rock);
}

TEST_F(RenderQueueTest, TransparentThingsGoBackToFrontAndNeighboursMerge) {
    MaterialPtr glass = MakeMaterial("Unlit", Color{1, 1, 1, 0.5f});
    glass->blendMode = BlendMode::Transparent;
    MaterialPtr glow = MakeMaterial("Unlit");
    glow->blendMode = BlendMode::Additive;
    Add(rock, glass, {0, 0, 0});
    Add(rock, glass, {0, 0, 30});
    Add(rock, glass, {0, 0, 28});
    Add(rock, glow, {0, 0, 15});
    const RenderQueue& built = Built();
    EXPECT_TRUE(built.Opaque().empty());
    // Seen from z -20 the order is 30, 28, 15, 0. The glass at 30 and 28 are neighbours and merge;
    // the glow at 15 comes before the glass at 0, so that one needs its own batch although mesh
    // and material match.
    ASSERT_EQ(built.Transparent().size(), 3u);
    EXPECT_EQ(built.Transparent()[0].instanceCount, 2u);  // the two far ones, farthest first
    EXPECT_FLOAT_EQ(built.Instances()[built.Transparent()[0].firstInstance][3].z, 30.f);
    EXPECT_EQ(built.Transparent()[1].material, glow);
    EXPECT_FLOAT_EQ(built.Instances()[built.Transparent()[2].firstInstance][3].z, 0.f);
}

TEST_F(RenderQueueTest, CullingByLayerMaskAndView) {
    Add(rock, lit, {0, 0, 5});
    Add(rock, lit, {0, 0, -40})->gameObject().SetName("Behind");
    MeshRenderer* hidden = Add(rock, lit, {1, 0, 5});
    hidden->gameObject().SetLayer(5);
    // Clears bit 5 alone, so the camera sees every layer but the one the hidden rock is on.
    camera->cullingMask = ~(1u << 5);
    const RenderQueue& built = Built();
    ASSERT_EQ(built.Opaque().size(), 1u);
    EXPECT_EQ(built.Opaque()[0].instanceCount, 1u);
    // The rock that is left must be the one at x 0, since the hidden one stands at x 1.
    EXPECT_FLOAT_EQ(built.Instances()[0][3].x, 0.f);
}

TEST_F(RenderQueueTest, ShadowCastersGroupByMeshAcrossMaterialsAndSkipSeeThroughAndOptedOut) {
    const MaterialPtr red = MakeMaterial("Lit", Color{1, 0, 0, 1});
    MaterialPtr glass = MakeMaterial("Unlit");
    glass->blendMode = BlendMode::Transparent;
    Add(rock, lit, {0, 0, 0});
    Add(rock, red, {2, 0, 0});
    Add(rock, glass, {4, 0, 0});
    Add(palm, lit, {6, 0, 0})->castShadows = false;
    test.Frame();
    // The box reaches 50 units each way around the origin, so nothing is lost to culling and only
    // the casting rules decide.
    const Matrix4 everything = glm::orthoLH_NO(-50.f, 50.f, -50.f, 50.f, -50.f, 50.f);
    queue.BuildShadowCasters(everything, RenderQueue::CollectSources());
    ASSERT_EQ(queue.ShadowCasters().size(), 1u);
    EXPECT_EQ(queue.ShadowCasters()[0].mesh, rock);
    // Shadows need no colour, so the plain and the red rock share one batch. The glass is
    // see-through and the palm has opted out.
    EXPECT_EQ(queue.ShadowCasters()[0].instanceCount, 2u);
}

TEST_F(RenderQueueTest, ShadowCastersOutOfViewStayOnlyWhenTheirShadowReachesIt) {
    // The camera looks at z 10 from z -20; the sun shines down and towards +z.
    const Vector3 sun = Math::Normalized(Vector3{0, -1, 1});
    const MeshPtr tower = std::make_shared<Mesh>(MeshFactory::Box({1, 20, 1}));
    Add(tower, lit, {0, 10, -30});     // behind the camera: its 20-unit shadow falls into the view
    Add(rock, lit, {0, 0.5f, -30});    // behind the camera, its short shadow too
    Add(rock, lit, {40, 0.5f, 10});    // far to the side
    Add(palm, lit, {0, 0.5f, 10});     // in view
    test.Frame();
    const Matrix4 everything = glm::orthoLH_NO(-100.f, 100.f, -100.f, 100.f, -100.f, 100.f);
    queue.BuildShadowCasters(everything, RenderQueue::CollectSources(), ~0u,
                             ShadowReceivers{camera->ViewProjectionMatrix(), sun, 0.f});
    std::vector<const Mesh*> casters;
    for (const DrawBatch& batch : queue.ShadowCasters()) casters.push_back(batch.mesh.get());
    // Both lists are sorted by address, because only the set of casters matters here and not the
    // order of their batches.
    std::sort(casters.begin(), casters.end());
    std::vector<const Mesh*> expected{tower.get(), palm.get()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(casters, expected);
}

TEST(FrustumTest, BoxesOutsideAnyPlaneAreCulled) {
    ScreenSize::SetSize(1000, 1000);
    // With 90 degrees and a square view the side planes lie at x = z and x = -z. The box from x 13
    // to 15 ends at z 12, so even its nearest corner is outside, while the one from 9 to 11
    // crosses the plane.
    const Frustum frustum(glm::perspectiveLH_NO(90.f * Math::Deg2Rad, 1.f, 1.f, 100.f));
    EXPECT_TRUE(frustum.Intersects({{-1, -1, 10}, {1, 1, 12}}));
    EXPECT_TRUE(frustum.Intersects({{9, -1, 10}, {11, 1, 12}}));     // straddles the right plane
    EXPECT_FALSE(frustum.Intersects({{13, -1, 10}, {15, 1, 12}}));   // right of it
    EXPECT_FALSE(frustum.Intersects({{-1, -1, -5}, {1, 1, -2}}));    // behind
    EXPECT_FALSE(frustum.Intersects({{-1, -1, 101}, {1, 1, 103}}));  // beyond the far plane
    ScreenSize::SetSize(1080, 1920);
}

}  // namespace

#include "engine/render/StaticBatching.h"

namespace {

TEST(StaticBatchingTest, SceneryMergesIntoOneMeshPerMaterialInPlace) {
    TestWorld test;
    GameObject* scenery = test.Create("Scenery");
    scenery->transform().SetPosition({10, 0, 0});
    // Both materials use the same shader, so the grouping has to go by material object and not by
    // shader name.
    const MaterialPtr wood = MakeMaterial("Lit"), stone = MakeMaterial("Lit");
    auto add = [&](Mesh mesh, const MaterialPtr& material, Vector3 position) {
        GameObject* part = test.Create("Part", &scenery->transform());
        part->transform().SetLocalPosition(position);
        return part->AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), material);
    };
    MeshRenderer* plank = add(MeshFactory::Box({2, 0.2f, 0.5f}), wood, {0, 1, 0});
    add(MeshFactory::Cylinder(), wood, {3, 0, 0});
    add(MeshFactory::Sphere(), stone, {0, 0, 3});  // alone in its group: left as it is
    test.Frame();
    // The count returned is that of the merged meshes: one for wood, as the stone group has a
    // single member.
    ASSERT_EQ(StaticBatching::Combine(*scenery), 1);
    test.Frame();
    // The original parts are switched off and not destroyed, so they drop out of the renderer list
    // but can still be reached.
    EXPECT_FALSE(plank->Enabled());
    const auto all = MeshRenderer::All();
    // What is left is the stone sphere and the merged wood mesh, which was added last and so
    // stands at the end.
    ASSERT_EQ(all.size(), 2u);
    const MeshRenderer* combined = all.back();
    EXPECT_EQ(combined->material, wood);
    EXPECT_EQ(combined->mesh->TriangleCount(), MeshFactory::Box().TriangleCount() + MeshFactory::Cylinder().TriangleCount());
    // Same place in the world as before.
    const Bounds bounds = combined->WorldBounds();
    // The scenery stands at x 10, so the plank spans x 9 to 11 and the cylinder around x 13 ends
    // at 13.5. The plank's top is at 1 + 0.1. A merge that lost or doubled the parent's offset
    // would shift these values.
    EXPECT_NEAR(bounds.min.x, 9.f, 1e-4f);
    EXPECT_NEAR(bounds.max.x, 13.5f, 1e-4f);
    EXPECT_NEAR(bounds.max.y, 1.1f, 1e-4f);
}

}  // namespace
