/*
 * Checks how CameraBrain picks one of several virtual cameras and moves the real camera to its
 * view. The fixture puts the brain on the camera's object and makes two virtual cameras, "Follow"
 * with the higher priority and "Dig" with the lower. The tests then change priorities, enabled
 * states or targets, run frames, and read the resulting position and field of view. Blends take
 * 0.6 s, so the times below are fractions of that.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "support/TestWorld.h"

namespace {

class VirtualCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* cameraObject = test.Create("Main Camera");
        camera = cameraObject->AddComponent<Camera>();
        brain = cameraObject->AddComponent<CameraBrain>();
        follow = MakeVirtual("Follow", 10, {0, 10, -10}, 40.f);
        dig = MakeVirtual("Dig", 0, {4, 3, 0}, 30.f);
        // The brain makes its first choice in this frame, so the tests start with "Follow" already
        // live.
        test.Frame();
    }

    VirtualCamera* MakeVirtual(const std::string& name, int priority, Vector3 position, float fov) {
        GameObject* object = test.Create(name);
        object->transform().SetPosition(position);
        auto* virtualCamera = object->AddComponent<VirtualCamera>();
        virtualCamera->priority = priority;
        virtualCamera->fieldOfView = fov;
        return virtualCamera;
    }

    TestWorld test;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* follow = nullptr;
    VirtualCamera* dig = nullptr;
};

TEST_F(VirtualCameraTest, FirstLiveCameraIsTakenAtOnce) {
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(camera->transform().Position(), (Vector3{0, 10, -10}));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.f);
}

TEST_F(VirtualCameraTest, RaisedPriorityBlendsWithEaseInOutAndHandsBack) {
    dig->priority = 100;
    test.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), dig);
    EXPECT_TRUE(brain->IsBlending());
    // The frame above already counted towards the blend, so one frame is taken off to land on 0.3
    // s. Half way between the two views is x = 2, y = 6.5 and a field of view of 35.
    test.Seconds(0.3f - TestWorld::kFrameTime);  // half way: the ease-in-out is at one half
    const Vector3 middle = camera->transform().Position();
    EXPECT_NEAR(middle.x, 2.f, 0.05f);
    EXPECT_NEAR(middle.y, 6.5f, 0.1f);
    EXPECT_NEAR(camera->fieldOfView, 35.f, 0.3f);
    test.Seconds(0.3f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(camera->transform().Position(), (Vector3{4, 3, 0}));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.f);

    dig->priority = 0;
    test.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);
    EXPECT_TRUE(brain->IsBlending());
    test.Seconds(0.6f);
    EXPECT_EQ(camera->transform().Position(), (Vector3{0, 10, -10}));
}

TEST_F(VirtualCameraTest, EaseStartsSlowly) {
    dig->priority = 100;
    // 0.05 / 0.6 is 0.083, which smoothstep turns into 0.0197; of the 4 units in x that is 0.079.
    // A linear blend would already be at 0.33.
    test.Frames(3);  // 0.05 s of 0.6: smoothstep gives under 2 %
    EXPECT_LT(camera->transform().Position().x, 0.08f);
}

TEST_F(VirtualCameraTest, EqualPrioritiesGoToTheLastEnabledAndDisabledCamerasDropOut) {
    dig->priority = 10;
    // Switching the object off and on makes "Dig" the last enabled of the two.
    dig->gameObject().SetActive(false);
    dig->gameObject().SetActive(true);
    test.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), dig);
    dig->SetEnabled(false);
    test.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);
}

TEST_F(VirtualCameraTest, InterruptedBlendContinuesFromTheCurrentView) {
    dig->priority = 100;
    test.Seconds(0.3f);
    const Vector3 midway = camera->transform().Position();
    dig->priority = 0;
    test.Frame();
    // No jump back to the start or on to the end: the view stays near where it was.
    EXPECT_LT(Math::Distance(camera->transform().Position(), midway), 0.1f);
    test.Seconds(0.6f);
    EXPECT_EQ(camera->transform().Position(), (Vector3{0, 10, -10}));
}

TEST_F(VirtualCameraTest, FollowAndLookAtTargetsWithOffsets) {
    GameObject* player = test.Create("Player");
    player->transform().SetPosition({3, 0, 5});
    follow->follow = player;
    follow->followOffset = {0, 8, -6};
    follow->lookAt = player;
    follow->lookAtOffset = {0, 1, 0};
    test.Frame();
    // (3, 0, 5) plus the offset (0, 8, -6). The point looked at is (3, 1, 5), which gives the
    // direction (0, -7, 6) below.
    EXPECT_EQ(camera->transform().Position(), (Vector3{3, 8, -1}));
    const Vector3 expectedForward = Math::Normalized(Vector3{0, -7, 6});
    EXPECT_GT(glm::dot(camera->transform().Forward(), expectedForward), 0.9999f);
    player->transform().SetPosition({-2, 0, 0});
    test.Frame();
    EXPECT_EQ(follow->transform().Position(), (Vector3{-2, 8, -6}));
}

TEST_F(VirtualCameraTest, DampedFollowClosesMostOfTheGapInTheDampingTime) {
    GameObject* player = test.Create("Player");
    follow->follow = player;
    follow->followOffset = {0, 10, -10};
    follow->followDamping = 0.5f;
    // Lets the camera settle at its offset first, so that the gap measured next comes from the
    // player's jump alone.
    test.Frame();
    player->transform().SetPosition({10, 0, 0});
    test.Frame();
    // Without damping x would be 10 after this one frame.
    EXPECT_LT(follow->transform().Position().x, 2.f);
    test.Seconds(0.5f);
    // About 95 % of the jump of 10 is made up once the damping time has passed.
    EXPECT_NEAR(follow->transform().Position().x, 9.5f, 0.3f);
}

}  // namespace
