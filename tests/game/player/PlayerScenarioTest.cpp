// The player in the real Game scene, driven through the headless runner.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Math.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/scenes/ScenarioFixture.h"

namespace {

using Json = nlohmann::json;

Vector3 Vec(const Json& array) { return {array[0].get<float>(), array[1].get<float>(), array[2].get<float>()}; }

class PlayerScenarioTest : public ScenarioTest {
protected:
    PlayerScenarioTest() { options = {"--scene", "Game"}; }
};

// Input +x is up the screen, so this is the world direction that the Up key and an upward drag
// should both give.
const Vector3 kSteeredUp = PlayerMovement::SteeringRotation() * Vector3{1.f, 0.f, 0.f};

// The start is dumped before the key goes down, so the distance covers two seconds of walking from
// the teleport target.
TEST_F(PlayerScenarioTest, HoldingUpWalksAndTurnsAlongTheSteeredDirection) {
    // From the open sand west of the start, clear of the shop.
    Run("frames 5\nteleport -12 -4\nframes 1\ndump " + At("start.json") + "\nkey down Up\nwait 2\ndump " + At("end.json") + "\n",
        {"Money=120"});
    const Json start = Dumped("start.json");
    const Json end = Dumped("end.json");
    ASSERT_TRUE(end.is_object());

    const Vector3 walked = Vec(end["player"]["position"]) - Vec(start["player"]["position"]);
    EXPECT_GT(Math::Magnitude(walked), 5.f);
    EXPECT_GT(glm::dot(Math::Normalized(walked), kSteeredUp), 0.999f);
    EXPECT_GT(glm::dot(Vec(end["player"]["bodyForward"]), kSteeredUp), 0.999f);
    EXPECT_TRUE(end["player"]["isMove"].get<bool>());
    EXPECT_TRUE(end["player"]["allowMove"].get<bool>());
    EXPECT_GT(end["player"]["speed"].get<float>(), 3.f);
    // The amount comes from the Money entry handed to Run, so the label shows the saved value and
    // not a default.
    EXPECT_EQ(end["ui"]["moneyText"], "120");
    EXPECT_EQ(end["ui"]["gameScreen"], true);
    EXPECT_EQ(end["ui"]["overlayCanvas"], false);
}

// The drag is 900 - 700 = 200 pixels, more than the knob's travel of 180. The knob therefore stops
// at 180 and the magnitude at 1. A second dump, two frames after the lift, shows what the joystick
// keeps.
TEST_F(PlayerScenarioTest, DraggingOnTheBeachShowsTheJoystickAndSteers) {
    Run("frames 5\ntouch down 540 700\nframes 1\ntouch move 540 900\nwait 1\ndump " + At("drag.json") +
        "\ntouch up\nframes 2\ndump " + At("up.json") + "\n");
    const Json drag = Dumped("drag.json");
    ASSERT_TRUE(drag.is_object());
    EXPECT_EQ(drag["joystick"]["touched"], true);
    EXPECT_NEAR(drag["joystick"]["magnitude"].get<float>(), 1.f, 1e-4f);
    EXPECT_NEAR(drag["joystick"]["knob"][1].get<float>(), 180.f, 1e-3f);
    EXPECT_EQ(drag["ui"]["pointerOverBlocking"], false);
    EXPECT_GT(glm::dot(Math::Normalized(Vec(drag["player"]["velocity"])), kSteeredUp), 0.999f);

    const Json up = Dumped("up.json");
    EXPECT_EQ(up["joystick"]["touched"], false);
    EXPECT_EQ(up["joystick"]["directionXZ"], drag["joystick"]["directionXZ"]) << "kept after the lift";
}

// The way to the mat is (-3, 5.2), about 6 units, which the 2.5 seconds must cover. The script
// does not release Left, so the stop is due to the trigger and the later walk needs no new key
// press.
TEST_F(PlayerScenarioTest, BungalowTriggerStopsThePlayerUntilTheCloseButton) {
    // From (-5, 1.8) the Left key walks straight at the bungalow's trigger on its mat at (-8, 7).
    Run("frames 5\nteleport -5 1.8\nkey down Left\nwait 2.5\ndump " + At("inside.json") +
        "\nclick CloseButton\nwait 0.5\ndump " + At("closed.json") + "\n");
    const Json inside = Dumped("inside.json");
    ASSERT_TRUE(inside.is_object());
    EXPECT_EQ(inside["player"]["allowMove"], false);
    // The key is still down at this point, so a low speed means that steering is blocked and the
    // body has come to rest.
    EXPECT_LT(inside["player"]["speed"].get<float>(), 0.1f);
    // The screen's height tells open from closed: 50 while the player stands in the trigger, 1500
    // after the button.
    EXPECT_FLOAT_EQ(inside["ui"]["upgradeScreenY"].get<float>(), 50.f);

    const Json closed = Dumped("closed.json");
    EXPECT_EQ(closed["player"]["allowMove"], true);
    EXPECT_GT(closed["player"]["speed"].get<float>(), 3.f);
    EXPECT_FLOAT_EQ(closed["ui"]["upgradeScreenY"].get<float>(), 1500.f);
}

// The key is released first and the dump follows the teleport without a frame between them. The
// speed left from a second of walking must therefore be cleared by the teleport itself, not by
// drag.
TEST_F(PlayerScenarioTest, TeleportZeroesTheVelocity) {
    Run("frames 5\nkey down Up\nwait 1\nkey up Up\nteleport 3 -4\ndump " + At("moved.json") + "\n");
    const Json moved = Dumped("moved.json");
    ASSERT_TRUE(moved.is_object());
    EXPECT_EQ(Vec(moved["player"]["position"]), Vector3(3.f, 0.f, -4.f));
    EXPECT_EQ(Vec(moved["player"]["velocity"]), Vector3(0.f));
}

}  // namespace
