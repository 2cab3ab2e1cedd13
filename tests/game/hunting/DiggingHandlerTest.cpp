/*
 * Runs digs started by a button press, a direct call or the space bar, and checks the hole, the
 * camera priority and the dig notification as simulated time passes. The fixture adds a detector,
 * a backpack, a camera and a button to the base hunt and wires the camera, the button and a hole
 * prefab into one handler. Tests then alternate an action with test.Frame or test.Seconds, because
 * results are read at chosen moments of a dig that lasts about two seconds.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/TextMesh.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "game/hunting/DiggingHandler.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/hunting/HuntFixture.h"

namespace {

class DiggingHandlerTest : public HuntTest {
protected:
    DiggingHandlerTest() {
        TweenManager::Install(test.world());
        input = &InputSystem::Install(test.world()).SetSource<ScriptedInputSource>();
        MakeDetector({3, 0.5f, -2});
        backpack = MakeBackpack(3);
        camera = test.Create("DigCamera")->AddComponent<VirtualCamera>();
        camera->priority = 0;
        button = test.Create("DigButton")->AddComponent<Button>();
        digger = test.Create("DiggingHandler")->AddComponent<DiggingHandler>();
        digger->digCamera = camera;
        digger->diggingButton = button;
        digger->holePrefab = Template{"Hole", [](GameObject& root, const nlohmann::json&) {
                                          // The test that follows a hole relies on these numbers:
                                          // it lies at the detector's x and z but keeps this
                                          // height of 0.02, and grows from zero to this scale.
                                          root.transform().SetLocalPosition({0, 0.02f, 0});
                                          root.transform().SetLocalScale({1.5f, 1.f, 1.5f});
                                      }};
        digToken = DiggingHandler::OnDigging.Subscribe([this] { ++digs; });
        test.Frame();
    }
    // OnDigging is static and outlives the fixture, so a subscription left behind would call a
    // lambda that holds a dangling this.
    ~DiggingHandlerTest() override { DiggingHandler::OnDigging.Unsubscribe(digToken); }

    GameObject* Hole() { return test.world().Find("Hole(Clone)"); }

    ScriptedInputSource* input = nullptr;
    Backpack* backpack = nullptr;
    VirtualCamera* camera = nullptr;
    Button* button = nullptr;
    DiggingHandler* digger = nullptr;
    int digs = 0;
    Notification<>::Token digToken = 0;
};

TEST_F(DiggingHandlerTest, PressesDuringADigAreIgnoredUntilTheHoleIsFullSize) {
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(digs, 1);
    EXPECT_EQ(camera->priority, 100);
    ASSERT_NE(Hole(), nullptr);
    EXPECT_EQ(Hole()->transform().Position(), (Vector3{3, 0.02f, -2})) << "under the detector, at its own height";
    EXPECT_EQ(Hole()->transform().LocalScale(), Vector3{0.f});
    // Halfway through: at one second the hole is still growing, so the next press leaves both
    // counts at 1. Another second completes the dig and frees the button.
    test.Seconds(1.f);
    button->Press();
    EXPECT_EQ(digs, 1);
    EXPECT_EQ(digger->HoleCount(), 1);
    test.Seconds(1.f);
    EXPECT_FALSE(digger->IsDigging());
    EXPECT_EQ(camera->priority, 0);
    EXPECT_EQ(Hole()->transform().LocalScale(), (Vector3{1.5f, 1.f, 1.5f}));
    button->Press();
    EXPECT_EQ(digs, 2);
    EXPECT_EQ(digger->HoleCount(), 2);
}

TEST_F(DiggingHandlerTest, OnlyADigThatTurnsUpNothingEndsInAPuffAndNothingHere) {
    auto shown = [this] {
        const GameObject* label = test.world().Find("NothingHere");
        const TextMesh* text = label ? label->GetComponent<TextMesh>() : nullptr;
        return text && text->text == DiggingHandler::kNothingHereText && text->overScenery && text->outline > 0.f;
    };
    button->Press();
    test.Seconds(1.f);
    EXPECT_FALSE(shown()) << "not before the hole is dug";
    test.Seconds(1.05f);
    EXPECT_TRUE(shown());
    EXPECT_NE(test.world().Find("SandPuff"), nullptr);
    test.Seconds(DiggingHandler::kNothingHereSeconds + 0.1f);
    EXPECT_EQ(test.world().Find("NothingHere"), nullptr) << "gone once faded";
    EXPECT_EQ(test.world().Find("SandPuff"), nullptr);

    // A dig over a detected point finds it: no word.
    MakePoint({3, 0, -2})->OnTriggerStay(*detectorVolume);
    // This fixture installs no physics world, so the contact above was reported by hand with the
    // detector's own collider. The point shares the detector's x and z of 3 and -2.
    button->Press();
    test.Seconds(2.1f);
    EXPECT_FALSE(shown());
}

TEST_F(DiggingHandlerTest, HoleFlattensAfterHalfAMinuteAndGoes) {
    button->Press();
    // Two seconds of digging and thirty of waiting leave 0.1 s of flattening. At that moment z has
    // begun to shrink while x is still at its full 1.5.
    test.Seconds(32.1f);
    ASSERT_NE(Hole(), nullptr);
    EXPECT_LT(Hole()->transform().LocalScale().z, 1.5f);
    EXPECT_FLOAT_EQ(Hole()->transform().LocalScale().x, 1.5f);
    test.Seconds(0.5f);
    EXPECT_EQ(digger->HoleCount(), 0);
}

TEST_F(DiggingHandlerTest, SpaceBarDigsOnlyWithRoomInTheBackpack) {
    backpack->SetCapacity(0);
    input->KeyDown(Key::Space);
    test.Frame();
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(digs, 0);
    EXPECT_FALSE(button->Press());
    // The key is released and a frame run with room in the backpack, so the next KeyDown counts as
    // a new press on a button that is enabled again.
    input->KeyUp(Key::Space);
    backpack->SetCapacity(1);
    test.Frame();
    input->KeyDown(Key::Space);
    test.Frame();
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(digs, 1);
}

TEST_F(DiggingHandlerTest, OnlyTheDigAnimationLetsThePlayerGo) {
    auto* movement = test.Create("Player")->AddComponent<PlayerMovement>();
    test.Frame();
    digger->Dig();
    EXPECT_FALSE(movement->IsAllowMove());
    // Three seconds outlast the two-second dig, so the movement lock checked below is not just a
    // dig still in progress.
    test.Seconds(3.f);
    EXPECT_FALSE(digger->IsDigging());
    EXPECT_FALSE(movement->IsAllowMove()) << "a player without a dig animation stays where it dug";
}

}  // namespace
