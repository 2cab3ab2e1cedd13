// The player's scene file builds a character the other parts can rely on.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/VirtualCamera.h"
#include "engine/storage/Resources.h"
#include "game/player/PlayerMovement.h"
#include "game/prefabs/Prefabs.h"
#include "game/ui/GameUiFixture.h"

namespace {

class PlayerPrefabTest : public GameUiFixture {
protected:
    PlayerPrefabTest() {
        Resources::SetRoot(SANDSCAN_ASSETS_DIR);
        // The prefabs must be registered before the scene file is loaded, because its objects are
        // built from them. The frame afterwards lets the new components run before they are read.
        RegisterPlayerPrefabs();
        LoadSceneFile(test.world(), "scenes/Game/Player");
        test.Frame();
    }
};

TEST_F(PlayerPrefabTest, DetectorPointsWhereTheTurningBodyFaces) {
    const auto* player = test.world().FindObjectOfType<PlayerMovement>();
    ASSERT_NE(player, nullptr);
    const Rigidbody* rb = player->gameObject().GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->fixedRotation);
    ASSERT_TRUE(player->body);

    int detectors = 0;
    // An entry of the object list can be empty, so it is tested before its name is read. Each
    // match adds 1 to the count.
    for (const auto& object : test.world().Objects()) detectors += object && object->Name() == "Detector";
    ASSERT_EQ(detectors, 1) << "the hunt finds the detector by its name";
    const Transform* detector = &FindSceneObject(test.world(), "Detector")->transform();
    // The root does not rotate, so the detector has to hang below the body to turn with it.
    EXPECT_TRUE(detector->IsChildOf(player->body->transform()));

    for (const float yaw : {0.f, 75.f, -140.f}) {
        player->body->transform().SetRotation(Math::Euler(0.f, yaw, 0.f));
        // The detector's head lies along the model's -x axis, hence the negated right vector. A
        // dot product above 0.999 allows about 2.5 degrees of deviation.
        const Vector3 head = -detector->Right();
        EXPECT_GT(glm::dot(head, player->body->transform().Forward()), 0.999f) << yaw;
    }
}

TEST_F(PlayerPrefabTest, CameraFilmsThePlayerFromAboveAndBehind) {
    const auto* player = test.world().FindObjectOfType<PlayerMovement>();
    const auto* camera = FindSceneObject(test.world(), "PlayerCamera")->GetComponent<VirtualCamera>();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->follow);
    EXPECT_EQ(camera->follow.Get(), &player->gameObject());
    const Vector3 forward = camera->transform().Forward();
    // Forward has length 1, so the arcsine of its downward part is the tilt: y = -0.766 would give
    // about 50 degrees.
    const float down = std::asin(-forward.y) * Math::Rad2Deg;
    EXPECT_GT(down, 45.f);
    EXPECT_LT(down, 60.f);
    // Pushing the stick up the screen walks away from the camera.
    const Vector3 up = PlayerMovement::SteeringRotation() * Vector3{1.f, 0.f, 0.f};
    // The height is dropped and the rest normalised before comparing. With the tilt left in, even
    // a perfectly aligned camera at 50 degrees would reach just 0.64.
    EXPECT_GT(glm::dot(Math::Normalized(Vector3{forward.x, 0.f, forward.z}), up), 0.999f);
}

}  // namespace
