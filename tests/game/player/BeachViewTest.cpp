/*
 * Tests two parts of the beach view: the footprint trail behind a walker and the camera that
 * follows the player. The trail tests set a walker's speed, let time pass and check when a trail
 * is cut off, left behind without a parent and replaced by a fresh one under the walker. The
 * camera tests change the backpack's capacity or place obstacles before the camera, then check the
 * field of view and which palm is drawn see-through. Both rely on simulated frames, since the
 * effects show only after the world has advanced.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/TweenManager.h"
#include "game/player/CameraController.h"
#include "game/player/IMovable.h"
#include "game/player/PalmMaterialController.h"
#include "game/player/TrailGenerator.h"
#include "game/trade/Backpack.h"
#include "support/TestWorld.h"

namespace {

/// A walker whose speed the test sets.
class Walker : public Component, public IMovable {
public:
    float speed = 0.f;
    float Speed() const override { return speed; }
    bool IsMove() const override { return speed > 0.f; }
};

// Gives an object the renderer and generator that make up a trail. The generator receives the
// template it is itself built from, so that a replacement can be cut and replaced in turn. The
// renderer's time of 2 s is how long footprints last, which the removal test depends on.
void AddTrailParts(GameObject& object, float clearTime, const Template& self) {
    auto* renderer = object.AddComponent<TrailRenderer>();
    renderer->time = 2.f;
    renderer->material = std::make_shared<Material>("Unlit");
    auto* generator = object.AddComponent<TrailGenerator>();
    generator->clearTime = clearTime;
    generator->generatorPrefab = self;
}

class TrailTest : public ::testing::Test {
protected:
    /// A walker with a trail whose `clearTime` its replacements share.
    TrailGenerator* AddWalker(float clearTime, const char* name = "Walker") {
        // The lambda reads trailTemplate through the fixture when it runs, not when it is created,
        // so by then the member holds the finished template. The clear time is captured by value
        // and stays that of this call. A second AddWalker call overwrites both trailTemplate and
        // walker.
        trailTemplate = Template{"Trail", [this, clearTime](GameObject& root, const nlohmann::json&) {
                                     AddTrailParts(root, clearTime, trailTemplate);
                                 }};
        GameObject* object = test.Create(name);
        walker = object->AddComponent<Walker>();
        GameObject* trail = test.Create("Trail", &object->transform());
        AddTrailParts(*trail, clearTime, trailTemplate);
        test.Frame();
        return trail->GetComponent<TrailGenerator>();
    }

    // Returns the first trail under the character that is still live, or null if there is none. A
    // trail that was cut off has left the hierarchy, so it has to be reached through a pointer
    // saved earlier.
    TrailGenerator* LiveTrailOf(const GameObject& character) const {
        for (TrailGenerator* trail : character.GetComponentsInChildren<TrailGenerator>()) {
            if (trail->IsLive()) return trail;
        }
        return nullptr;
    }

    TestWorld test;
    Template trailTemplate;
    Walker* walker = nullptr;
};

TEST_F(TrailTest, StandingStillAfterTheClearTimeStartsANewTrailAndWalkingKeepsTheOld) {
    TrailGenerator* first = AddWalker(15.f);
    walker->speed = 2.f;
    // 20 s is longer than the clear time of 15 s, so the trail is already old enough to be cut and
    // only the walking holds it back. That is why a single standing frame is enough below.
    test.Seconds(20.f);
    EXPECT_TRUE(first->IsLive()) << "still walking";
    walker->speed = 0.f;
    test.Frame();
    EXPECT_FALSE(first->IsLive());
    EXPECT_EQ(first->transform().Parent(), nullptr) << "left where it lies";
    TrailGenerator* second = LiveTrailOf(walker->gameObject());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject().Name(), "Trail");
    // The new trail ages from 0: it is cut again 15 s later while standing.
    test.Seconds(14.f);
    EXPECT_TRUE(second->IsLive());
    // 14 + 1.1 = 15.1 s, just past the clear time.
    test.Seconds(1.1f);
    EXPECT_FALSE(second->IsLive());
}

TEST_F(TrailTest, ScrollsTheFootprintsWithTheWalkersSpeed) {
    TrailGenerator* trail = AddWalker(15.f);
    const MaterialPtr& material = trail->gameObject().GetComponent<TrailRenderer>()->material;
    const float before = material->mainTextureOffset.x;
    walker->speed = 3.f;
    test.Seconds(1.f);
    // The offset runs against the walk: 3 units per second for 1 s moves it by about -3. The
    // tolerance absorbs the frame steps.
    EXPECT_NEAR(material->mainTextureOffset.x - before, -3.f, 0.06f);
    EXPECT_FLOAT_EQ(material->mainTextureOffset.y, 0.f);
}

TEST_F(TrailTest, ACutOffTrailIsRemovedOnceItHasFaded) {
    TrailGenerator* first = AddWalker(11.f);
    // A clear time of 11 s is above the threshold of 10, so standing for 11.1 s cuts the trail.
    test.Seconds(11.1f);
    ASSERT_FALSE(first->IsLive());
    // A handle is needed because the object is destroyed during the test. It turns false then,
    // whereas the plain pointer would dangle.
    Handle<GameObject> cut = &first->gameObject();
    // The cut came at about 11 s, so this point is roughly 1.6 s after it, within the 2 s the
    // footprints last. The next 0.6 s bring it to about 2.2 s, when the object must be gone.
    test.Seconds(1.5f);
    EXPECT_TRUE(cut) << "its footprints are still fading";
    test.Seconds(0.6f);
    EXPECT_FALSE(cut);
    // One live trail and the ones cut off since: the count stays bounded over a long stand.
    test.Seconds(120.f);
    // A cut every 11 s and a fade of 2 s mean that a cut trail is gone long before the next cut,
    // leaving at most one beside the live trail.
    EXPECT_LE(TrailGenerator::All().size(), 2u);
}

TEST_F(TrailTest, AClearTimeOfTenOrLessNeverCuts) {
    TrailGenerator* trail = AddWalker(8.f);
    test.Seconds(30.f);
    // Neither 30 s of standing nor a direct call may cut the trail when the clear time is 10 or
    // less.
    trail->RespawnMesh();
    EXPECT_TRUE(trail->IsLive());
    EXPECT_EQ(trail->transform().Parent(), &walker->transform());
}

TEST_F(TrailTest, EnteringTheShopCutsOnlyThePlayersTrail) {
    TrailGenerator* visitorTrail = AddWalker(15.f, "Visitor");
    // Saved now because the next AddWalker call points walker at the player.
    GameObject* visitor = &walker->gameObject();
    TrailGenerator* playerTrail = AddWalker(15.f, "Player");
    // The backpack is what sets the player apart from the visitor, who has an identical trail.
    walker->gameObject().AddComponent<Backpack>();
    test.Frame();
    // Walking rules out a cut for standing still, so the event alone can cause the one below.
    walker->speed = 1.f;
    Backpack::OnRespawnTrail.Raise();
    test.Frame();
    EXPECT_FALSE(playerTrail->IsLive());
    EXPECT_NE(LiveTrailOf(walker->gameObject()), nullptr);
    EXPECT_TRUE(visitorTrail->IsLive());
    EXPECT_EQ(LiveTrailOf(*visitor), visitorTrail);
}

class CameraControllerTest : public ::testing::Test {
protected:
    static constexpr uint32_t kPalmLayer = 8;

    CameraControllerTest() {
        PhysicsWorld::Install(test.world());
        TweenManager::Install(test.world());
        GameObject* player = test.Create("Player");
        backpack = player->AddComponent<Backpack>();
        backpack->capacity = 3;
        GameObject* cameraObject = test.Create("Camera");
        cameraObject->transform().SetPosition({0.f, 10.f, -10.f});
        camera = cameraObject->AddComponent<VirtualCamera>();
        camera->fieldOfView = 50.f;
        controller = cameraObject->AddComponent<CameraController>();
        controller->player = player;
        controller->startFOV = 50.f;
        controller->targetFOV = 60.f;
        // The mask takes in the palms' layer and layer 0, so an obstacle that is no palm can also
        // be the first thing hit.
        controller->mask = (1u << kPalmLayer) | 1u;
    }

    PalmMaterialController* AddPalm(const char* name, const Vector3& position) {
        GameObject* object = Obstacle(name, position, kPalmLayer);
        object->AddComponent<MeshRenderer>(std::make_shared<Mesh>(), std::make_shared<Material>("Lit"));
        auto* palm = object->AddComponent<PalmMaterialController>();
        // The see-through material is a separate object from the one given to the renderer, so the
        // tests can tell by comparing pointers which of the two is drawn.
        palm->alphaMaterial = std::make_shared<Material>("Lit");
        palm->alphaMaterial->blendMode = BlendMode::Transparent;
        return palm;
    }

    GameObject* Obstacle(const char* name, const Vector3& position, uint32_t layer) {
        GameObject* object = test.Create(name);
        object->SetLayer(static_cast<int>(layer));
        object->transform().SetPosition(position);
        object->AddComponent<SphereCollider>()->radius = 0.4f;
        return object;
    }

    const MaterialPtr& Drawn(const PalmMaterialController* palm) const {
        return palm->gameObject().GetComponent<MeshRenderer>()->material;
    }

    TestWorld test;
    Backpack* backpack = nullptr;
    VirtualCamera* camera = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, FieldOfViewGlidesTowardsTheTargetWhileTheBackpackIsFull) {
    test.Frame();
    EXPECT_FLOAT_EQ(controller->TargetFov(), 50.f);
    // With a capacity of 0 even an empty backpack counts as full, which switches the target from
    // 50 to 60 without adding items.
    backpack->capacity = 0;
    float before = camera->fieldOfView;
    test.Frame();
    // Each frame closes a fraction of the remaining gap, frame time × 0.5. From 50 the gap of 10
    // becomes 10 × (1 - kFrameTime × 0.5), so the view approaches 60 ever more slowly, and the
    // later checks only ask for within 1 degree.
    EXPECT_NEAR(60.f - camera->fieldOfView, (60.f - before) * (1.f - TestWorld::kFrameTime * 0.5f), 1e-4f);
    test.Seconds(20.f);
    EXPECT_GT(camera->fieldOfView, 59.f);
    backpack->capacity = 3;
    test.Seconds(20.f);
    EXPECT_LT(camera->fieldOfView, 51.f);
}

TEST_F(CameraControllerTest, OnlyTheFirstPalmInTheWayTurnsSeeThroughAndComesBack) {
    // Both palms stand between the camera at z = -10 and the player at the origin. The one at z =
    // -6 is nearer the camera, so it is hit first and the other keeps its own material.
    PalmMaterialController* near = AddPalm("NearPalm", {0.f, 0.f, -6.f});
    PalmMaterialController* far = AddPalm("FarPalm", {0.f, 0.f, -3.f});
    test.Frames(3);
    EXPECT_EQ(controller->CurrentPalm(), near);
    EXPECT_EQ(Drawn(near), near->alphaMaterial);
    EXPECT_NE(Drawn(far), far->alphaMaterial);
    test.Seconds(0.5f);
    EXPECT_NEAR(near->alphaMaterial->MainColor().a, near->seeThroughAlpha, 1e-3f) << "faded down";

    // Something that is no palm now stands first: the palm fades back to its own material, none is see-through.
    Obstacle("Rock", {0.f, 0.f, -8.f}, 0);
    test.Frames(3);
    EXPECT_EQ(controller->CurrentPalm(), nullptr);
    // The palm keeps its see-through material while it fades back, so its own material is checked
    // only after the fade has had time to end.
    test.Seconds(0.5f);
    EXPECT_NE(Drawn(near), near->alphaMaterial);
    EXPECT_EQ(Drawn(near)->blendMode, BlendMode::Opaque);
    EXPECT_NE(Drawn(far), far->alphaMaterial);
}

}  // namespace
