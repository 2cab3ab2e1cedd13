// The player's animation on the real character: the running state, the dig with the shovel and its finish event.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/storage/Resources.h"
#include "game/hunting/DiggingHandler.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerMovement.h"
#include "game/prefabs/Prefabs.h"
#include "game/ui/GameUiFixture.h"
#include "support/RunSandscan.h"
#include "support/AssetErrors.h"

namespace {

class PlayerAnimationTest : public GameUiFixture {
protected:
    // The asset root and the player prefabs must be set before LoadSceneFile, because the load
    // builds the character from both. The two lookups come after it and stay null if the scene
    // holds no such component, which the first test asserts. The closing frame lets the new
    // components run once before a test touches them.
    PlayerAnimationTest() {
        Resources::SetRoot(SANDSCAN_ASSETS_DIR);
        RegisterPlayerPrefabs();
        AddJoystick(*AddFullRect("GameScreen", *AddCanvas("Canvas")));
        LoadSceneFile(test.world(), "scenes/Game/Player");
        animation = test.world().FindObjectOfType<PlayerAnimationController>();
        movement = test.world().FindObjectOfType<PlayerMovement>();
        test.Frame();
    }
    // The root is global to the process and the malformed controller test points it at a temporary
    // directory, so it is put back for the tests that follow.
    ~PlayerAnimationTest() override { Resources::SetRoot(SANDSCAN_ASSETS_DIR); }

    Animator& Anim() const { return *animation->animator.Get(); }
    GameObject& Shovel() const { return *animation->shovel.Get(); }
    GameObject& DetectorModel() const { return *animation->detector.Get(); }
    // The length is read from the controller now in use, so the waits follow the clip when its
    // data changes. The result of FindState is used as an index without a check: the controller
    // must have a state called Dig.
    float DigSeconds() const {
        const AnimatorController& controller = *Anim().Controller();
        return controller.States()[controller.FindState("Dig")].clip->length;
    }
    // The two tools exclude each other, so both are checked: a shovel that appears while the
    // detector model stays visible fails as well.
    void ExpectShovelInHands(bool inHands) const {
        EXPECT_EQ(Shovel().ActiveSelf(), inHands);
        EXPECT_EQ(DetectorModel().ActiveSelf(), !inHands);
    }
    /// Drags the joystick up the screen, outside every button.
    void Steer() {
        // The frame between press and move lets the press register as the stick's origin. The move
        // is then 200 pixels straight up, and ten frames give the animator time to leave Idle.
        input->TouchDown(540.f, 700.f);
        test.Frame();
        input->TouchMove(540.f, 900.f);
        test.Frames(10);
    }

    PlayerAnimationController* animation = nullptr;
    PlayerMovement* movement = nullptr;
};

TEST_F(PlayerAnimationTest, ToggleShovelSwapsTheToolsBothWays) {
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(animation->animator && animation->shovel && animation->detector);
    ExpectShovelInHands(false);
    // Two full rounds show that a toggle still works after the tools have been swapped back once.
    for (const bool isActive : {true, false, true, false}) {
        SCOPED_TRACE(isActive);
        animation->ToggleShovel(isActive);
        ExpectShovelInHands(isActive);
    }
}

TEST_F(PlayerAnimationTest, RunningFollowsTheInputEvenWhileDigging) {
    Steer();
    EXPECT_TRUE(Anim().GetBool("IsRunning"));
    EXPECT_EQ(Anim().CurrentStateName(), "Run");
    DiggingHandler::OnDigging.Raise();
    // Half a second must be enough to enter Dig and must stay below the clip's length, or the
    // state checked below would already be over.
    test.Seconds(0.5f);
    EXPECT_FALSE(movement->IsAllowMove());
    EXPECT_TRUE(Anim().GetBool("IsRunning")) << "a held touch keeps the running state while movement is blocked";
    EXPECT_EQ(Anim().CurrentStateName(), "Dig");

    // A whole clip length on top of the half second already spent leaves 0.5 s of margin for the
    // dig to end.
    test.Seconds(DigSeconds());
    EXPECT_EQ(Anim().CurrentStateName(), "Run") << "the dig ends into running while the touch is held";
    input->TouchUp();
    test.Frames(2);
    // The body must still be sliding here, or the next check would not tell a flag driven by input
    // from one driven by velocity.
    EXPECT_GT(movement->Speed(), 0.1f);
    EXPECT_FALSE(Anim().GetBool("IsRunning")) << "a sliding body without input is idle";
}

TEST_F(PlayerAnimationTest, DigBlocksThePlayerForTheClipThenTheDetectorIsBack) {
    // The pose is noted before the dig, to be compared exactly once the detector is back in the
    // hands.
    const Transform& detector = FindSceneObject(test.world(), "Detector")->transform();
    const Vector3 detectorPosition = detector.LocalPosition();
    const Quaternion detectorRotation = detector.LocalRotation();

    DiggingHandler::OnDigging.Raise();
    ExpectShovelInHands(true);
    EXPECT_FALSE(movement->IsAllowMove());
    // The waits bracket the finish event: this one stops 0.05 s before the end of the clip, the
    // next one of 0.1 s stops 0.05 s after it. An event that fires early fails the first group of
    // checks, a late one the second.
    test.Seconds(DigSeconds() - 0.05f);
    EXPECT_EQ(Anim().CurrentStateName(), "Dig");
    EXPECT_FALSE(movement->IsAllowMove());
    ExpectShovelInHands(true);

    test.Seconds(0.1f);
    EXPECT_TRUE(movement->IsAllowMove());
    ExpectShovelInHands(false);
    EXPECT_EQ(Anim().CurrentStateName(), "Idle");
    EXPECT_EQ(detector.LocalPosition(), detectorPosition);
    EXPECT_EQ(detector.LocalRotation(), detectorRotation);

    // The flag alone does not prove that steering works again, so a key is held and the distance
    // covered is measured.
    const Vector3 start = movement->transform().Position();
    input->KeyDown(Key::Up);
    test.Seconds(0.5f);
    EXPECT_GT(Math::Distance(movement->transform().Position(), start), 1.f);
    EXPECT_EQ(Anim().CurrentStateName(), "Run");
}

TEST_F(PlayerAnimationTest, WithoutTheFinishEventTheShovelStaysAndThePlayerWaits) {
    nlohmann::json data = Resources::Load("Data/PlayerAnimator");
    // The loop takes each clip by reference, so the events vanish from the data itself. States,
    // clips and lengths stay as shipped, which leaves the event as the one difference.
    for (nlohmann::json& clip : data["clips"]) clip.erase("events");
    Anim().SetController(std::make_shared<const AnimatorController>(AnimatorController::FromJson(data)));
    test.Frame();

    DiggingHandler::OnDigging.Raise();
    // Three seconds beyond the clip rule out a release that merely comes late.
    test.Seconds(DigSeconds() + 3.f);
    EXPECT_EQ(Anim().CurrentStateName(), "Idle") << "the clip itself played to its end";
    ExpectShovelInHands(true);
    EXPECT_FALSE(movement->IsAllowMove());
}

TEST_F(PlayerAnimationTest, MalformedControllerIsAnAssetErrorNamingTheFile) {
    // The Player object's own data is copied and just its animator path replaced, so the other
    // fields stay valid and the error can come from the controller.
    nlohmann::json data;
    for (const nlohmann::json& object : Resources::Load("scenes/Game/Player")["objects"]) {
        if (object["name"] == "Player") data = object["data"];
    }
    data["animator"] = "Data/Broken";
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Data");
    // The controller's first state names a clip that the file does not define, hence index 0 in
    // the expected message.
    dir.Write("Data/Broken.json", R"({"states": [{"name": "Idle", "clip": "Missing"}]})");
    // The root changes after the shipped scene has been read. From here on Data/Broken resolves
    // inside the temporary directory.
    Resources::SetRoot(dir.Path());

    const Template player = TemplateRegistry::Make("Player", "Player", data);
    const std::string message = AssetErrorOf([&] { player.build(*test.Create("Player"), player.Data()); });
    EXPECT_NE(message.find("Broken.json: field 'states[0].clip'"), std::string::npos) << message;
}

}  // namespace
