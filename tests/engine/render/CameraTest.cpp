/*
 * Checks the camera's mapping between world and screen in both directions, and the choice of the
 * main camera. Screen points have their origin at the bottom left and carry the depth along the
 * camera's forward axis in z. The fixture fixes the screen at 540 x 960 and the field of view at
 * 60 degrees, so the expected pixels can be worked out by hand: the centre is (270, 480). The
 * screen size is shared by all tests in the program, so TearDown sets another one for those that
 * follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ScreenSize.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenSize::SetSize(540, 960);
        object = test.Create("Camera");
        camera = object->AddComponent<Camera>();
        camera->fieldOfView = 60.f;
        test.Frame();
    }
    void TearDown() override { ScreenSize::SetSize(1080, 1920); }

    TestWorld test;
    GameObject* object = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, CentreOfViewMapsToScreenCentreAndAxesKeepTheirSides) {
    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 270.f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.f, 1e-4f);
    // Looking along +z, +x is on the right and +y at the top.
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}).x, 270.f);
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 10}).y, 480.f);
    // The top edge of the view is at tan(fov / 2) of the depth.
    const Vector3 top = camera->WorldToScreenPoint({0, std::tan(30.f * Math::Deg2Rad) * 10.f, 10});
    // At depth 10 the half height of the view is tan(30 degrees) * 10, about 5.77, and a point
    // that high lands on the top row, 960.
    EXPECT_NEAR(top.y, 960.f, 1e-2f);
}

TEST_F(CameraTest, PointsInFrontLandOnScreenAndPointsBehindHaveNegativeDepth) {
    object->transform().SetPosition({5, 8, -10});
    object->transform().LookAt(Vector3{5, 0, 5});
    // The camera is 17 units from its target, and this point is one unit to the right of that
    // target, so it lands near x 319.
    const Vector3 front = camera->WorldToScreenPoint({6, 0, 5});
    EXPECT_GT(front.z, 0.f);
    EXPECT_GE(front.x, 0.f);
    EXPECT_LE(front.x, 540.f);
    EXPECT_GE(front.y, 0.f);
    EXPECT_LE(front.y, 960.f);
    // Ten units further back along z than the camera, which faces +z and down, so the depth is
    // about -8.8.
    const Vector3 behind = camera->WorldToScreenPoint({5, 8, -20});
    EXPECT_LT(behind.z, 0.f);
}

TEST_F(CameraTest, ScreenToWorldAndRaysRoundTrip) {
    object->transform().SetPosition({2, 6, -8});
    object->transform().SetRotation(Math::Euler(35, 20, 0));
    for (const Vector3 screen : {Vector3{0, 0, 1}, Vector3{270, 480, 12}, Vector3{540, 960, 30}, Vector3{100, 700, 5}}) {
        // The z of the screen point is the depth to place the world point at; without it a pixel
        // would stand for a whole line of points.
        const Vector3 world = camera->ScreenToWorldPoint(screen);
        const Vector3 back = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        EXPECT_NEAR(back.z, screen.z, 1e-3f);

        const Ray ray = camera->ScreenPointToRay(Vector2{screen});
        EXPECT_NEAR(Math::Magnitude(ray.direction), 1.f, 1e-5f);
        // Rays start on the near plane and not at the camera's own position, and every point along
        // one projects to the same pixel.
        EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->nearClipPlane, 1e-4f);
        const Vector3 along = camera->WorldToScreenPoint(ray.GetPoint(17.f));
        EXPECT_NEAR(along.x, screen.x, 1e-2f);
        EXPECT_NEAR(along.y, screen.y, 1e-2f);
    }
}

TEST_F(CameraTest, TurnedCameraSeesAlongItsForward) {
    object->transform().SetRotation(Math::Euler(0, 90, 0));  // +z onto +x
    const Vector3 centre = camera->WorldToScreenPoint({10, 0, 0});
    EXPECT_NEAR(centre.x, 270.f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.f, 1e-4f);
    // Facing +x, the right of the picture is -z.
    EXPECT_GT(camera->WorldToScreenPoint({10, 0, -1}).x, 270.f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraThenTheLowestDepth) {
    GameObject* second = test.Create("Second");
    Camera* other = second->AddComponent<Camera>();
    // A lower depth than the first camera's wins as long as neither is tagged.
    other->depth = -1;
    test.Frame();
    EXPECT_EQ(Camera::Main(), other);
    object->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), camera);
    // The tag does not help an inactive camera: it leaves the list at once, without another frame,
    // and the untagged one takes over.
    object->SetActive(false);
    EXPECT_EQ(Camera::Main(), other);
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

}  // namespace
