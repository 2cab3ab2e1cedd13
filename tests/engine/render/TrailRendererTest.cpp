/*
 * Walks an object through a simulated world and checks the trail its TrailRenderer leaves behind.
 * The fixture builds one object with known trail settings, and Walk moves it and runs a frame per
 * step, so points are laid and aged as in play. The tests then read the point list or the ribbon
 * mesh: spacing, ageing, shape, clearing and fading. Expected numbers follow from the lifetime of
 * 1 s, the spacing of 0.5 and the width of 0.4 set in SetUp.
 */
#include <gtest/gtest.h>

#include "engine/render/TrailRenderer.h"
#include "support/TestWorld.h"

namespace {

class TrailRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        object = test.Create("Trail");
        trail = object->AddComponent<TrailRenderer>();
        trail->material = MakeMaterial("Unlit");
        trail->time = 1.f;
        trail->minVertexDistance = 0.5f;
        trail->startWidth = trail->endWidth = 0.4f;
    }

    /// Walks along +z at `speed` units per second for `seconds`.
    void Walk(float speed, float seconds) {
        // Rounds to the nearest frame, since a quotient that lands just under a whole number would
        // otherwise lose one.
        const int frames = static_cast<int>(seconds / TestWorld::kFrameTime + 0.5f);
        for (int i = 0; i < frames; ++i) {
            object->transform().Translate({0, 0, speed * TestWorld::kFrameTime});
            test.Frame();
        }
    }

    TestWorld test;
    GameObject* object = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, LaysAPointEachMinimumDistanceAndDropsOldOnes) {
    Walk(3.f, 1.f);  // 3 units: a point every half unit
    // Six gaps of 0.5 make seven points; the slack of one allows for gaps that end on a frame step
    // past 0.5.
    EXPECT_NEAR(trail->PositionCount(), 7, 1);
    EXPECT_GT(trail->GetPosition(0).z, trail->GetPosition(1).z);  // newest first
    test.Seconds(1.1f);  // standing still: every point ages out but the one where it stands
    EXPECT_EQ(trail->PositionCount(), 1);
    // A single point has no segment to span, so there are no triangles.
    EXPECT_TRUE(trail->TrailMesh()->Indices().empty());
}

TEST_F(TrailRendererTest, RibbonLiesFlatWithTileUvsCountingUnitsFromTheHead) {
    Walk(3.f, 0.5f);
    const Mesh& ribbon = *trail->TrailMesh();
    ASSERT_GE(ribbon.Vertices().size(), 4u);
    const Vector3 head = object->transform().Position();
    for (const Vertex& vertex : ribbon.Vertices()) {
        EXPECT_NEAR(vertex.position.y, 0.f, 1e-5f);
        EXPECT_EQ(vertex.normal, Math::Up);
        // u is the distance back from the head along the trail (a straight line here).
        EXPECT_NEAR(vertex.uv.x, head.z - vertex.position.z, 1e-4f);
    }
    // The first two vertices are the ribbon's two sides at the head.
    EXPECT_NEAR(std::abs(ribbon.Vertices()[0].position.x - ribbon.Vertices()[1].position.x), 0.4f, 1e-4f);
    for (size_t i = 0; i < ribbon.Indices().size(); i += 3) {
        const Vector3 a = ribbon.Vertices()[ribbon.Indices()[i]].position;
        const Vector3 b = ribbon.Vertices()[ribbon.Indices()[i + 1]].position;
        const Vector3 c = ribbon.Vertices()[ribbon.Indices()[i + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.f) << "faces up";
    }
}

TEST_F(TrailRendererTest, ClearAndStoppedEmittingLayNothingNew) {
    Walk(3.f, 0.5f);
    trail->Clear();
    // No frame runs in between, so Clear has to take effect at once.
    EXPECT_EQ(trail->PositionCount(), 0);
    trail->emitting = false;
    Walk(3.f, 0.5f);
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(TrailRendererTest, FadesTowardsTheTail) {
    trail->startColor = Color{1, 1, 1, 1};
    trail->endColor = Color{1, 1, 1, 0};
    // Shorter than the lifetime of 1 s, so the first point laid is still there to fade.
    Walk(3.f, 0.9f);
    const auto& vertices = trail->TrailMesh()->Vertices();
    EXPECT_EQ(vertices.front().color.a, 255);
    EXPECT_LT(vertices.back().color.a, 60);
}

}  // namespace
