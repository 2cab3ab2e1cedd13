/*
 * Checks the opened chest that takes a chest's place while the reward from a watched ad grows in.
 * OpenChest takes a chest through reveal, press and completed ad, and keeps the pose it had just
 * before the press. The tests then move time on and compare the opened chest, its lid and the
 * claim button with that pose and with the effect's own durations.
 */
#include "game/reveal/ChestOpening.h"

#include <gtest/gtest.h>

#include "game/reveal/RevealFixture.h"

namespace {

class ChestOpeningTest : public RevealTest {
protected:
    /// A chest on show for `shown` seconds, opened with a watched ad: the reward is on show.
    void OpenChest(float shown) {
        Reveal(chest);
        test.Seconds(shown);
        // Read before the press: completing the ad replaces the chest with the reward, and this
        // pose is what the opened chest has to take over.
        chestBefore = overlay->ShownTreasure();
        ASSERT_NE(chestBefore, nullptr);
        chestPosition = chestBefore->transform().Position();
        chestRotation = chestBefore->transform().Rotation();
        chestScale = chestBefore->transform().LossyScale();
        ASSERT_TRUE(overlay->openChestButton->Press());
        Mediation().CompleteRewarded("DefaultRewardedVideo");
    }
    ChestOpening& Opening() const { return *overlay->chestOpening; }
    Transform& Lid() const { return Opening().lid->transform(); }

    Treasure* chestBefore = nullptr;
    Vector3 chestPosition{0.f}, chestScale{0.f};
    Quaternion chestRotation = Math::Identity;
};

// The chest may be opened before its scale-in has ended: the opened one stands as the chest stood then.
TEST_F(ChestOpeningTest, StandsWhereTheChestStoodAndOpensWhileTheRewardKeepsItsTimings) {
    // 0.2 s falls inside the half-second scale-in, so the chest is still below full size; 0.7 s
    // lies past it.
    for (const float shown : {0.2f, 0.7f}) {
        OpenChest(shown);
        ASSERT_TRUE(Opening().IsPlaying()) << shown;
        EXPECT_TRUE(Opening().gameObject().ActiveSelf());
        EXPECT_EQ(Opening().transform().Position(), chestPosition);
        EXPECT_LT(Math::Angle(Opening().transform().Rotation(), chestRotation), 0.01f);
        EXPECT_NEAR(Opening().transform().LossyScale().x, chestScale.x, 1e-4f);
        EXPECT_EQ(Lid().LocalRotation(), Math::Identity) << "closed at first";

        // The reward is on show at once; the claim button still waits for the whole scale-in.
        EXPECT_EQ(overlay->header->text, "Giant Ruby");
        test.Seconds(Opening().openSeconds + 0.02f);
        EXPECT_LT(Math::Angle(Lid().LocalRotation(), Math::Euler(Opening().openAngle, 0.f, 0.f)), 1.f) << "open";
        EXPECT_FALSE(ClaimShown());
        // 0.02 s is already spent beyond openSeconds, so this lands 0.52 s after the reward
        // appeared, just past the scale-in.
        test.Seconds(0.5f - Opening().openSeconds);
        EXPECT_TRUE(ClaimShown());
        test.Seconds(Opening().vanishSeconds);
        EXPECT_FALSE(Opening().IsPlaying());
        EXPECT_FALSE(Opening().gameObject().ActiveSelf()) << "shrunk away and hidden";
        // Claimed, so that the next round starts with no reward on show.
        ASSERT_TRUE(overlay->claimButton->Press());
    }
}

TEST_F(ChestOpeningTest, TurnsWithTheRewardWhileItShows) {
    OpenChest(0.6f);
    const Quaternion start = Opening().transform().Rotation();
    // 12 frames at 60 a second are 0.2 s, in which 60 degrees a second make 12 degrees.
    test.Frames(12);
    EXPECT_NEAR(Math::Angle(start, Opening().transform().Rotation()), 12.f, 0.5f) << "60 degrees a second";
}

TEST_F(ChestOpeningTest, AClaimEndsItAtOnce) {
    OpenChest(0.6f);
    // Long enough for the claim button to appear, yet before the opened chest has vanished by
    // itself.
    test.Seconds(0.5f);
    ASSERT_TRUE(Opening().IsPlaying());
    ASSERT_TRUE(overlay->claimButton->Press());
    EXPECT_FALSE(Opening().IsPlaying());
    EXPECT_FALSE(Opening().gameObject().ActiveSelf());
}

TEST_F(ChestOpeningTest, AChestGivenUpOrLostToAFailedAdDoesNotOpen) {
    for (const bool giveUp : {false, true}) {
        Reveal(chest);
        if (giveUp) {
            ASSERT_TRUE(overlay->loseChestButton->Press());
        } else {
            // With this set the press itself ends in the loss, so no completion has to be sent.
            Mediation().SetShowFails(true);
            ASSERT_TRUE(overlay->openChestButton->Press());
        }
        EXPECT_FALSE(Opening().IsPlaying());
        EXPECT_FALSE(Opening().gameObject().ActiveSelf());
    }
}

}  // namespace
