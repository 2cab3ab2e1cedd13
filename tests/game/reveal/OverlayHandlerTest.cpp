/*
 * Follows a treasure through the overlay: revealed under the anchor, scaled in for half a second,
 * then claimed and flown to the backpack or, for a chest, swapped for a reward or lost. Tests
 * start from Reveal, move time on by frames or seconds, and read the result from the scene
 * objects, the backpack and the recorded haptics and ad calls. Many waits end just before or just
 * after a step is due, so a changed duration in the overlay shows up here.
 */
#include "game/reveal/OverlayHandler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/reveal/RevealFixture.h"

namespace {

// The reveals follow each other with no close between them, so the ruby after the chest also
// checks that the views switch back.
TEST_F(RevealTest, ShowsNameAndPriceOrTheObjectsNameOrQuestionMarksForAChest) {
    struct Case {
        const Template* prefab;
        const char* header;
        const char* price;
        bool chestView;
    } cases[] = {
        {&can, "Soda Can", "3 $", false},
        {&nameless, "Bottle", "4 $", false},  // the template's name, no copy suffix
        {&chest, "Secret Chest", "???", true},
        {&ruby, "Giant Ruby", "70 $", false},
    };
    for (const Case& c : cases) {
        Treasure* treasure = Reveal(*c.prefab);
        ASSERT_NE(treasure, nullptr);
        EXPECT_EQ(overlay->header->text, c.header);
        EXPECT_EQ(overlay->price->text, c.price);
        EXPECT_EQ(overlay->chestViewPanel->ActiveSelf(), c.chestView) << c.header;
        EXPECT_EQ(overlay->defaultViewPanel->ActiveSelf(), !c.chestView) << c.header;
        EXPECT_EQ(treasure->transform().Parent(), &Anchor());
        EXPECT_EQ(treasure->transform().LocalPosition(), Vector3{0.f});
        // The treasure itself keeps full local scale; the scale-in is done on the anchor above it.
        EXPECT_EQ(treasure->transform().LocalScale(), Vector3{1.f});
    }
}

TEST_F(RevealTest, OpeningSwitchesToTheOverlayWithOneHeavyImpact) {
    Reveal(can);
    EXPECT_TRUE(overlay->IsOverlayActive());
    EXPECT_TRUE(OverlayCanvasShown());
    EXPECT_FALSE(GameScreenShown());
    // The whole list is compared, so a second play or another preset fails too.
    EXPECT_EQ(Haptics().Plays(), (std::vector<HapticPreset>{HapticPreset::HeavyImpact}));
    EXPECT_TRUE(overlay->starParticle->IsPlaying());
}

TEST_F(RevealTest, ClaimButtonAppearsWhenTheScaleInEndsAndHidesAtOnceWhenPressed) {
    Reveal(can);
    EXPECT_FALSE(ClaimShown());
    // The scale-in lasts 0.5 s: this stops just short of it, and the 0.1 s below brings the total
    // to 0.55 s.
    test.Seconds(0.45f);
    EXPECT_FALSE(ClaimShown()) << "not pressable during the first half second";
    EXPECT_GT(Anchor().LocalScale().x, 0.f);
    EXPECT_LT(Anchor().LocalScale().x, 1.f);
    test.Seconds(0.1f);
    EXPECT_TRUE(ClaimShown());
    EXPECT_EQ(Anchor().LocalScale(), Vector3{1.f});
    EXPECT_TRUE(overlay->claimButton->Press());
    EXPECT_FALSE(ClaimShown());
    EXPECT_FALSE(overlay->IsOverlayActive());
    EXPECT_FALSE(OverlayCanvasShown());
    EXPECT_TRUE(GameScreenShown());
    // The close puts the anchor and the backdrop back to the state from which the next reveal
    // begins.
    EXPECT_EQ(Anchor().LocalScale(), Vector3{0.f});
    EXPECT_EQ(Backdrop().color.a, 0.f);
    EXPECT_FALSE(overlay->starParticle->IsPlaying());
}

TEST_F(RevealTest, ClaimedTreasureReachesTheBackpackAfterItsFlightAndTheIconPulses) {
    // The two 0.2 s steps below then hit the middle and the end of the flight.
    overlay->duration = 0.4f;
    Treasure* treasure = Reveal(can);
    test.Seconds(0.5f);
    const Vector3 start = treasure->transform().Position();
    overlay->CloseOverlay();
    // The anchor drops to scale 0 at the close, and a treasure still under it would vanish with
    // it.
    EXPECT_EQ(treasure->transform().Parent(), nullptr) << "flies as a root object";
    EXPECT_EQ(backpack->Count(), 0) << "not at the claim";
    test.Seconds(0.2f);
    EXPECT_EQ(backpack->Count(), 0);
    EXPECT_NE(treasure->transform().Position(), start);
    EXPECT_LT(treasure->transform().LocalScale().x, 1.f);
    test.Seconds(0.2f);
    EXPECT_EQ(backpack->Count(), 1);
    EXPECT_EQ(treasure->transform().Parent(), &backpack->transform());
    EXPECT_EQ(treasure->transform().LocalPosition(), Vector3{0.f});
    EXPECT_EQ(treasure->transform().LocalScale(), Vector3{0.f});
    // A claim leaves ShownTreasure pointing at the treasure, unlike a loss, after which it is
    // null.
    EXPECT_EQ(overlay->ShownTreasure(), treasure);

    const Transform& icon = overlay->backpackIcon->transform();
    // Three frames are 0.05 s into the pulse, which stretches y and leaves x alone; 0.2 s more is
    // enough for it to end.
    test.Frames(3);
    EXPECT_GT(icon.LocalScale().y, 1.f) << "pulsing out";
    EXPECT_EQ(icon.LocalScale().x, 1.f);
    test.Seconds(0.2f);
    EXPECT_FLOAT_EQ(icon.LocalScale().y, 1.f) << "and back";
}

TEST_F(RevealTest, FlightEndsUnderTheBackpackIconOnTheScreen) {
    overlay->duration = 4.f;  // small steps near the end, where the ease is fastest
    Treasure* treasure = Reveal(can);
    test.Seconds(0.5f);
    // The z of a screen point is its depth in front of the camera, which the flight has to keep.
    const float depthBefore = overlayCamera->WorldToScreenPoint(treasure->transform().Position()).z;
    overlay->CloseOverlay();
    Vector3 last{0.f};
    // On arrival the parent changes and the position becomes the backpack's, so the screen point
    // is taken before each frame, while the treasure is still flying.
    while (treasure->transform().Parent() != &backpack->transform()) {
        last = overlayCamera->WorldToScreenPoint(treasure->transform().Position());
        test.Frame();
    }
    const Vector2 icon = overlay->backpackIcon->rectTransform()->ScreenRect().Center();
    // The last sample lies one frame short of the end, hence the tolerance in pixels.
    EXPECT_NEAR(last.x, icon.x, 20.f);
    EXPECT_NEAR(last.y, icon.y, 20.f);
    EXPECT_NEAR(last.z, depthBefore, 0.05f) << "across the view, not towards the camera";
}

TEST_F(RevealTest, ChestOpenButtonFollowsAvailabilityAtTheRevealOnly) {
    Mediation().SetRewardedAvailable(false);
    Reveal(chest);
    EXPECT_FALSE(overlay->openChestButton->interactable);
    Mediation().SetRewardedAvailable(true);
    test.Frames(3);
    EXPECT_FALSE(overlay->openChestButton->interactable) << "checked once, when the chest is shown";
    EXPECT_FALSE(overlay->openChestButton->Press());
    EXPECT_TRUE(overlay->loseChestButton->Press()) << "the chest can only be given up";
    // A new chest checks again, so its button follows what is available now.
    Reveal(chest);
    EXPECT_TRUE(overlay->openChestButton->interactable);
}

TEST_F(RevealTest, WatchedAdReplacesTheChestWithAnExpensiveTreasureInTheSameCall) {
    Treasure* opened = Reveal(chest);
    // Lets the scale-in finish, so that the 0 expected of the anchor further down can come only
    // from a restart.
    test.Seconds(0.6f);
    // Taken after the chest's own reveal, so the later check sees just the step made by the
    // reward. The queue has two entries, so position 1 goes back to 0.
    const int positionBefore = manager->CurrentPosition();
    ASSERT_TRUE(overlay->openChestButton->Press());
    EXPECT_FALSE(overlay->openChestButton->interactable) << "one ad per chest";
    EXPECT_EQ(Mediation().Calls(), (std::vector<std::string>{"ShowRewardedVideo()"}));
    EXPECT_EQ(overlay->ShownTreasure(), opened) << "waiting for the ad";

    Mediation().CompleteRewarded("DefaultRewardedVideo");
    Treasure* reward = overlay->ShownTreasure();
    ASSERT_NE(reward, nullptr);
    EXPECT_NE(reward, opened);
    // Ruby is the sole entry in the fixture's expensive list, so the pick is certain.
    EXPECT_EQ(reward->gameObject().Name(), "Ruby");
    // Destruction is deferred, which is why the old pointer can still be read here.
    EXPECT_TRUE(opened->gameObject().IsDestroyPending());
    EXPECT_EQ(overlay->header->text, "Giant Ruby");
    EXPECT_FALSE(overlay->chestViewPanel->ActiveSelf());
    EXPECT_TRUE(overlay->defaultViewPanel->ActiveSelf());
    EXPECT_FALSE(ClaimShown());
    EXPECT_EQ(Anchor().LocalScale(), Vector3{0.f}) << "the scale-in starts again from 0";
    EXPECT_TRUE(overlay->IsOverlayActive());
    EXPECT_TRUE(OverlayCanvasShown());
    EXPECT_EQ(manager->CurrentPosition(), (positionBefore + 1) % 2) << "the sequence advances";
    // One for the chest and one for the reward.
    EXPECT_EQ(Haptics().Count(HapticPreset::HeavyImpact), 2);
    test.Seconds(0.55f);
    EXPECT_TRUE(ClaimShown());
}

TEST_F(RevealTest, InDevelopmentModeTheChestOpensAtOnce) {
    // Set here because the fixture's constructor turns the mode off. The capture below keeps the
    // line logged in place of an ad out of the test output.
    Application::SetDevelopmentMode(true);
    ::testing::internal::CaptureStderr();
    Reveal(chest);
    ASSERT_TRUE(overlay->openChestButton->Press());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(overlay->header->text, "Giant Ruby");
    EXPECT_TRUE(Mediation().Calls().empty());
}

TEST_F(RevealTest, FailedAdOrGivingUpLosesTheChest) {
    for (const bool giveUp : {false, true}) {
        // The second round also shows that a loss leaves the overlay ready for another chest.
        Treasure* lost = Reveal(chest);
        if (giveUp) {
            ASSERT_TRUE(overlay->loseChestButton->Press());
        } else {
            Mediation().SetShowFails(true);
            ASSERT_TRUE(overlay->openChestButton->Press());
        }
        EXPECT_TRUE(lost->gameObject().IsDestroyPending());
        EXPECT_EQ(overlay->ShownTreasure(), nullptr);
        EXPECT_FALSE(overlay->IsOverlayActive());
        EXPECT_TRUE(GameScreenShown());
        EXPECT_EQ(Anchor().LocalScale(), Vector3{0.f});
        // Longer than a whole scale-in, so one left running would have brought up the button by
        // now.
        test.Seconds(0.6f);
        EXPECT_FALSE(ClaimShown()) << "a scale-in cut short shows no claim button later";
        EXPECT_EQ(Anchor().LocalScale(), Vector3{0.f});
        EXPECT_EQ(backpack->Count(), 0);
    }
}

TEST_F(RevealTest, BackdropFadesInFromClearBySixthsAtSixtyFrames) {
    EXPECT_EQ(Backdrop().color.a, 0.f) << "transparent from the start";
    for (int reveal = 0; reveal < 2; ++reveal) {
        Reveal(can);
        EXPECT_EQ(Backdrop().color.a, 0.f);
        float expected = 0.f;
        for (int frame = 0; frame < 3; ++frame) {
            test.Frame();
            // Each frame closes a sixth of the gap to 0.9: the alpha goes to 0.15, then 0.275,
            // then about 0.379.
            expected += (kBackdropColor.a - expected) / 6.f;
            EXPECT_NEAR(Backdrop().color.a, expected, 1e-5f);
        }
        EXPECT_EQ(Backdrop().color.r, kBackdropColor.r);
        test.Seconds(1.f);
        overlay->CloseOverlay();
        EXPECT_EQ(Backdrop().color.a, 0.f);
    }
}

TEST_F(RevealTest, RingsGrowFadeAndRestartWhenTheyReachTwice) {
    Reveal(can);
    // Rings grow by 0.5 a second, so 0.25 s adds 0.125: 1.875 reaches exactly 2 and 1.5 becomes
    // 1.625. The second ring's alpha loses the same fraction, from 0.8 to 0.7. These scales are
    // exact in binary, so they can be compared for equality.
    Ring(0).transform().SetLocalScale(Vector3{1.875f});
    Ring(1).transform().SetLocalScale(Vector3{1.5f});
    test.Frame(0.25f);
    EXPECT_EQ(Ring(0).transform().LocalScale(), Vector3{0.5f}) << "exactly 2 restarts in that frame";
    EXPECT_EQ(Ring(0).color, kRingColor);
    EXPECT_EQ(Ring(1).transform().LocalScale(), Vector3{1.625f});
    EXPECT_FLOAT_EQ(Ring(1).color.a, kRingColor.a * (1.f - 0.125f));
    EXPECT_EQ(Ring(1).color.r, kRingColor.r);
}

TEST_F(RevealTest, SunsAndTreasureTurnOnlyWhileShown) {
    Treasure* treasure = Reveal(can);
    test.Frames(60);
    const auto zAngle = [](const GameObject& object) {
        // An angle of -5 may be read back as 355; DeltaAngle turns it into a signed one.
        return Math::DeltaAngle(0.f, object.transform().LocalEulerAngles().z);
    };
    EXPECT_NEAR(zAngle(*overlay->clockwiseSun), 5.f, 0.01f);
    EXPECT_NEAR(zAngle(*overlay->counterClockwiseSun), -5.f, 0.01f);
    EXPECT_NEAR(Math::DeltaAngle(0.f, treasure->transform().EulerAngles().y), -60.f, 0.05f);
    overlay->CloseOverlay();
    const Vector3 before = overlay->clockwiseSun->transform().LocalEulerAngles();
    const Vector3 ringBefore = Ring(0).transform().LocalScale();
    test.Frames(10);
    EXPECT_EQ(overlay->clockwiseSun->transform().LocalEulerAngles(), before);
    EXPECT_EQ(Ring(0).transform().LocalScale(), ringBefore) << "rings keep their scale between reveals";
}

TEST_F(RevealTest, ATreasureStillOnShowWhenTheNextArrivesGoesToTheBackpack) {
    Treasure* first = Reveal(can);
    // No claim in between: this reveal has to send the first treasure off by itself.
    Treasure* second = Reveal(ruby);
    EXPECT_EQ(overlay->ShownTreasure(), second);
    EXPECT_EQ(first->transform().Parent(), nullptr) << "on its way";
    test.Seconds(overlay->duration + 0.05f);
    EXPECT_EQ(first->transform().Parent(), &backpack->transform());
    EXPECT_EQ(backpack->Count(), 1);
    EXPECT_EQ(second->transform().Parent(), &Anchor());
}

TEST_F(RevealTest, ASecondOverlayDestroysItselfAndLeavesTheFirst) {
    // A handle turns false once its object is destroyed, where a raw pointer would dangle. This
    // overlay has none of its fields set, so it must go before it would use them.
    const Handle<OverlayHandler> second = test.Create("Overlay2")->AddComponent<OverlayHandler>();
    test.Frame();
    EXPECT_EQ(OverlayHandler::Instance(), overlay);
    EXPECT_FALSE(second) << "gone with its object";
    Reveal(can);
    EXPECT_EQ(Haptics().Count(HapticPreset::HeavyImpact), 1) << "only one overlay shows the treasure";
}

}  // namespace
