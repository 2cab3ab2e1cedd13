/*
 * Drives a player body with keys, touches and events and checks the velocity that comes out. The
 * fixture sets a body of known mass beside a joystick, and OneFrameVelocity turns an input
 * direction into the velocity expected from rest. A typical test calls Stop, gives input, runs one
 * frame and compares, because velocity left from earlier frames would add to the measured impulse.
 * The later tests cover what alters steering: a full backpack, a UI element under the pointer, a
 * dig, a closed bungalow and a push away from an area.
 */
#include "game/player/PlayerMovement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/building/Bungalow.h"
#include "game/hunting/DiggingHandler.h"
#include "game/hunting/Treasure.h"
#include "game/trade/Backpack.h"
#include "game/ui/GameUiFixture.h"
#include "game/ui/UIManager.h"

namespace {

// The expected impulses scale with the time step, so it must be the step that the test world runs.
constexpr float kDt = TestWorld::kFrameTime;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A player of mass 2 without drag, so one frame's impulse shows as velocity / 2, next to a joystick.
class PlayerMovementTest : public GameUiFixture {
protected:
    PlayerMovementTest() {
        canvas = AddCanvas("Canvas");
        screen = AddFullRect("GameScreen", *canvas);
        joystick = AddJoystick(*screen);
        GameObject* object = test.Create("Player");
        rb = object->AddComponent<Rigidbody>();
        rb->mass = kMass;
        // Turning belongs to the child body object. The rigid body keeps its rotation, so contacts
        // cannot tip the character over.
        rb->fixedRotation = true;
        object->AddComponent<SphereCollider>()->radius = 0.4f;
        body = test.Create("Body", &object->transform());
        player = object->AddComponent<PlayerMovement>();
        player->body = body;
        test.Frame();
    }
    /// The velocity that one frame of steering along `input` gives from rest.
    Vector3 OneFrameVelocity(const Vector3& input, float speed = PlayerMovement::kSpeed) const {
        // An impulse of direction * speed * dt changes the velocity by that amount over the mass.
        // The input is given before the steering rotation: +x is up the screen and +z is left.
        return PlayerMovement::SteeringRotation() * input * speed * kDt / kMass;
    }

    void Stop() { rb->SetVelocity(Vector3{0.f}); }

    static constexpr float kMass = 2.f;
    RectTransform* canvas = nullptr;
    RectTransform* screen = nullptr;
    CustomJoystick* joystick = nullptr;
    Rigidbody* rb = nullptr;
    GameObject* body = nullptr;
    PlayerMovement* player = nullptr;
};

TEST_F(PlayerMovementTest, ArrowKeysGiveNormalisedImpulsesAndTurnTheBody) {
    // Two keys held together give (1, 1) divided by its length, so each part is the root of 0.5,
    // about 0.707, and a diagonal is no faster than a straight walk.
    const float half = std::sqrt(0.5f);
    struct Case {
        const char* name;
        std::vector<Key> keys;
        Vector3 input;
    };
    const Case cases[] = {
        {"Up", {Key::Up}, {1, 0, 0}},
        {"Left", {Key::Left}, {0, 0, 1}},
        {"Down and Right", {Key::Down, Key::Right}, {-half, 0, -half}},
        {"Up and Left", {Key::Up, Key::Left}, {half, 0, half}},
        {"Left and Right", {Key::Left, Key::Right}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Velocity and rotation are both reset, since the expected values assume a start from rest
        // and from the identity rotation.
        Stop();
        body->transform().SetRotation(Math::Identity);
        for (Key key : c.keys) input->KeyDown(key);
        test.Frame();
        // Holding Left and Right together cancels the direction but still counts as moving: the
        // state follows the held keys, not the resulting vector.
        EXPECT_TRUE(player->IsMove());
        ExpectNear(rb->Velocity(), OneFrameVelocity(c.input));
        if (c.input == Vector3{0.f}) {
            EXPECT_EQ(body->transform().Rotation(), Math::Identity) << "no direction, no turn";
        } else {
            const Quaternion target = Math::LookRotation(PlayerMovement::SteeringRotation() * c.input);
            // One frame turns the body by the fraction dt * rotationSpeed of the way to the
            // target, not all the way.
            const Quaternion expected = Math::Slerp(Math::Identity, target, kDt * player->rotationSpeed);
            EXPECT_LT(Math::Angle(body->transform().Rotation(), expected), 0.01f);
        }
        // The keys are released so that none carries over into the next case. The frame after it
        // is needed for the movement state to drop.
        for (Key key : c.keys) input->KeyUp(key);
        test.Frame();
        EXPECT_FALSE(player->IsMove());
    }
}

TEST_F(PlayerMovementTest, HalfPushedKnobGivesHalfTheImpulse) {
    ScreenSize::SetSize(1536, 1920);
    input->TouchDown(300.f, 300.f);
    test.Frame();
    Stop();
    // The touch moves 390 - 300 = 90 pixels. A knob pushed halfway keeps its length of 0.5 instead
    // of being normalised as keys are, and right is -z in input space.
    input->TouchMove(390.f, 300.f);  // half the radius to the right
    test.Frame();
    ASSERT_TRUE(joystick->IsTouched());
    EXPECT_TRUE(player->IsMove());
    ExpectNear(rb->Velocity(), OneFrameVelocity({0, 0, -0.5f}));
}

TEST_F(PlayerMovementTest, FullBackpackSteersHarderFromTheNextFrame) {
    auto* backpack = test.Create("Backpack", &player->transform())->AddComponent<Backpack>();
    backpack->capacity = 1;
    test.Frame();
    EXPECT_EQ(player->speed, PlayerMovement::kSpeed);
    // One item fills a capacity of 1. In the next frame the impulse still uses the old speed while
    // the speed field already holds the new one, so steering comes before the speed update within
    // a frame.
    backpack->AddItemToBackpack(*test.Create("Coin")->AddComponent<Treasure>());
    Stop();
    input->KeyDown(Key::Up);
    test.Frame();
    ExpectNear(rb->Velocity(), OneFrameVelocity({1, 0, 0}, PlayerMovement::kSpeed));
    EXPECT_EQ(player->speed, PlayerMovement::kFullBackpackSpeed);
    Stop();
    test.Frame();
    ExpectNear(rb->Velocity(), OneFrameVelocity({1, 0, 0}, PlayerMovement::kFullBackpackSpeed));

    // With room for two the single item no longer fills the backpack, so the speed falls back
    // without anything being taken out.
    backpack->SetCapacity(2);
    test.Frame();
    EXPECT_EQ(player->speed, PlayerMovement::kSpeed);
}

TEST_F(PlayerMovementTest, BlockingElementUnderThePointerStopsSteeringAndKeepsTheKeyState) {
    // With the middle of the screen at (540, 960), the centres lie at (240, 260) and (840, 260),
    // exactly where the touches below land. The two images differ in position and layer.
    AddImage("DigButton", *screen, {-300.f, -700.f}, {200.f, 200.f}, UIManager::kBlockingLayer);
    AddImage("Counter", *screen, {300.f, -700.f}, {200.f, 200.f});
    input->KeyDown(Key::Up);
    test.Frame();
    EXPECT_TRUE(player->IsMove());

    // Resting on the blocking element: keys do nothing and the last key state stays.
    input->TouchDown(240.f, 260.f);
    // Up is released while steering is blocked, so the release does not reach the movement state,
    // which stays true below.
    input->KeyUp(Key::Up);
    test.Frame();
    Stop();
    input->KeyDown(Key::Left);
    test.Frame();
    EXPECT_EQ(rb->Velocity(), Vector3{0.f});
    EXPECT_TRUE(player->IsMove()) << "the key state of the last steered frame";
    input->TouchUp();
    test.Frame();

    // An element on any other layer does not block.
    input->TouchDown(840.f, 260.f);
    test.Frame();
    // Left has been held since the blocked part. The press has not been dragged, so the key gives
    // the direction, and the second frame is measured from rest.
    Stop();
    test.Frame();
    ExpectNear(rb->Velocity(), OneFrameVelocity({0, 0, 1}));
}

TEST_F(PlayerMovementTest, DiggingHaltsTheBodyAndStopsSteeringUntilMovementIsAllowedAgain) {
    input->KeyDown(Key::Up);
    test.Frame();
    ASSERT_GT(player->Speed(), 0.f);
    // A body sliding on would carry the detector off the spot being dug.
    DiggingHandler::OnDigging.Raise();
    EXPECT_EQ(rb->Velocity(), Vector3{0.f});
    test.Frame();
    EXPECT_EQ(rb->Velocity(), Vector3{0.f});
    EXPECT_FALSE(player->IsAllowMove());

    // Closing the bungalow releases the block here, and the key still held steers again in the
    // very next frame.
    Bungalow::OnCloseBungalow.Raise(false);
    EXPECT_TRUE(player->IsAllowMove());
    test.Frame();
    ExpectNear(rb->Velocity(), OneFrameVelocity({1, 0, 0}));
}

TEST_F(PlayerMovementTest, PushFadesWithDistanceFromTheArea) {
    struct Case {
        float distance;
        float impulse;
    };
    // The values between 0 and 2 fit 5 * (1 - d * d / 4): 5 * 0.75 = 3.75 at 1 and 5 * 0.4375 = 35
    // / 16 at 1.5. At 0 there is no direction to push in, and past 2 the result stays at zero
    // instead of turning into a pull.
    for (const Case c : {Case{0.f, 0.f}, Case{1.f, 3.75f}, Case{1.5f, 35.f / 16.f}, Case{2.f, 0.f}, Case{3.f, 0.f}}) {
        SCOPED_TRACE(c.distance);
        Stop();
        // The area lies along -x and 1 unit below the player: only the ground distance counts.
        const Vector3 area = player->transform().Position() - Vector3{c.distance, 1.f, 0.f};
        player->Push(area);
        ExpectNear(rb->Velocity(), Vector3{c.impulse / kMass, 0.f, 0.f});
    }
}

}  // namespace
