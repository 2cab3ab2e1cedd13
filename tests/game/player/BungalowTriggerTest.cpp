#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/building/Bungalow.h"
#include "game/player/PlayerMovement.h"
#include "game/ui/GameUiFixture.h"
#include "game/ui/UIManager.h"

namespace {

// The player, carrying a sensing volume 1.2 units ahead of it (as it carries the detector's), glides along +x
// towards the bungalow's trigger, whose near edge is 2 units ahead.
class BungalowTriggerTest : public GameUiFixture {
protected:
    BungalowTriggerTest() {
        ui = AddUIManager();
        GameObject* trigger = test.Create("BungalowTrigger");
        trigger->SetTag("BungalowTrigger");
        trigger->transform().SetPosition({3.f, 0.f, 0.f});
        auto* box = trigger->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {2.f, 1.f, 2.f};

        GameObject* object = test.Create("Player");
        rb = object->AddComponent<Rigidbody>();
        rb->linearDrag = 5.f;
        rb->fixedRotation = true;
        object->AddComponent<SphereCollider>()->radius = 0.4f;
        GameObject* sensor = test.Create("Detector", &object->transform());
        sensor->transform().SetLocalPosition({1.2f, 0.f, 0.f});
        auto* volume = sensor->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 0.45f;
        player = object->AddComponent<PlayerMovement>();
        test.Frame();
    }

    /// Glides `distance` further along +x (the drag stops the body after velocity / drag).
    void Glide(float distance) {
        rb->SetVelocity({distance * rb->linearDrag, 0.f, 0.f});
        test.Seconds(1.5f);
    }

    bool UpgradeScreenShown() const { return ui->upgradeScreen->anchoredPosition.y == UIManager::kUpgradeShownY; }

    UIManager* ui = nullptr;
    Rigidbody* rb = nullptr;
    PlayerMovement* player = nullptr;
};

TEST_F(BungalowTriggerTest, TheBodyEnteringOpensTheUpgradeScreenAndClosingLetsThePlayerWalk) {
    Glide(0.6f);
    EXPECT_TRUE(player->IsAllowMove()) << "only the carried volume is inside";
    EXPECT_FALSE(UpgradeScreenShown());

    Glide(1.5f);
    EXPECT_FALSE(player->IsAllowMove());
    EXPECT_TRUE(UpgradeScreenShown());
    EXPECT_TRUE(ui->blackBack->gameObject().ActiveSelf());

    // Keys do nothing while the screen is open.
    input->KeyDown(Key::Up);
    rb->SetVelocity(Vector3{0.f});
    test.Frame();
    EXPECT_EQ(rb->Velocity(), Vector3{0.f});

    ASSERT_TRUE(closeButton->Press());
    EXPECT_TRUE(player->IsAllowMove());
    test.Frame();
    EXPECT_GT(Math::Magnitude(rb->Velocity()), 0.f);
    test.Seconds(0.3f);
    EXPECT_EQ(ui->upgradeScreen->anchoredPosition, UIManager::kUpgradeParked);
    EXPECT_FALSE(ui->blackBack->gameObject().ActiveSelf());
    EXPECT_TRUE(player->IsAllowMove());
}

}  // namespace
