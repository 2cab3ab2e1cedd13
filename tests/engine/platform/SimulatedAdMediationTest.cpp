/*
 * Shows simulated ads as cards in a test world and checks the events, the time scale and the
 * cameras around them. An open card sets the time scale to zero and switches off the camera that
 * draws over the user interface; closing it or destroying the mediation puts both back. Rewarded
 * cards end by a countdown, interstitials by a button press, and the outcomes go into one shared
 * list so that their order can be checked.
 */
#include "engine/platform/simulated/SimulatedAdMediation.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using Events = std::vector<std::string>;

// The smallest look: a countdown for rewarded videos, a close button for interstitials.
AdCardLook PlainCard(GameObject& root, bool rewarded) {
    // The part hangs directly under the card's root, where CloseButton looks it up by name. Just
    // one field of the look is filled in, depending on the kind of ad.
    GameObject* part = root.GetWorld().CreateObject(rewarded ? "Countdown" : "Close", &root.transform());
    part->AddComponent<RectTransform>();
    AdCardLook look;
    if (rewarded) {
        look.countdown = part->AddComponent<Text>();
    } else {
        part->AddComponent<Image>();
        look.close = part->AddComponent<Button>();
    }
    return look;
}

class SimulatedAdMediationTest : public ::testing::Test {
protected:
    SimulatedAdMediationTest() {
        ads.OnRewardedVideoAdRewarded.Subscribe([this](const std::string& p) { events.push_back("Rewarded:" + p); });
        ads.OnRewardedVideoAdClosed.Subscribe([this] { events.push_back("RewardedClosed"); });
        ads.OnRewardedVideoAdShowFailed.Subscribe([this](const std::string&) { events.push_back("RewardedFailed"); });
        ads.OnInterstitialAdClosed.Subscribe([this] { events.push_back("InterstitialClosed"); });
        // Only this camera is marked to draw over the interface. The main camera is the control:
        // it must stay enabled while a card is up.
        overUi = test.Create("OverlayCamera")->AddComponent<Camera>();
        overUi->drawOverUserInterface = true;
        beach = test.Create("Main Camera")->AddComponent<Camera>();
        test.Frame();
    }

    // Needs an open card, as Card() is dereferenced unchecked. The result is null when the card
    // has no "Close" child.
    Button* CloseButton() const {
        const Transform* found = ads.Card()->transform().Find("Close");
        return found ? found->gameObject().GetComponent<Button>() : nullptr;
    }

    TestWorld test;
    // Declared after the test world and therefore destroyed before it, while the objects it works
    // on still exist.
    SimulatedAdMediation ads{PlainCard};
    Camera* overUi = nullptr;
    Camera* beach = nullptr;
    Events events;
};

TEST_F(SimulatedAdMediationTest, RewardedCardCountsDownInRealTimeThenGrantsTheReward) {
    ads.ShowRewardedVideo();
    ASSERT_NE(ads.Card(), nullptr);
    EXPECT_GE(ads.Card()->GetComponent<Canvas>()->sortOrder, SimulatedAdMediation::kCardSortOrder);
    EXPECT_EQ(ads.CountdownText(), "Reward in 5");
    EXPECT_EQ(Clock::TimeScale(), 0.f) << "the game stands still under the card";
    EXPECT_FALSE(overUi->Enabled()) << "nothing is drawn over the card";
    EXPECT_TRUE(beach->Enabled());
    // After 2.1 of 5 seconds 2.9 remain, and the text rounds up to 3. The countdown keeps running
    // although the time scale is zero.
    test.Seconds(2.1f);
    EXPECT_EQ(ads.CountdownText(), "Reward in 3");
    EXPECT_TRUE(events.empty());
    test.Seconds(3.f);
    EXPECT_EQ(events, (Events{"Rewarded:DefaultRewardedVideo", "RewardedClosed"}));
    EXPECT_EQ(ads.CountdownText(), "");
    EXPECT_EQ(Clock::TimeScale(), 1.f);
    EXPECT_TRUE(overUi->Enabled());
    // The outcome and the time scale are settled at once, but the card itself is gone only after
    // another frame.
    test.Frame();
    EXPECT_EQ(ads.Card(), nullptr);
    EXPECT_EQ(ads.Calls(), (Events{"ShowRewardedVideo()"})) << "calls are still recorded";
}

TEST_F(SimulatedAdMediationTest, UnavailableOrFailingRewardedVideoShowsNoCard) {
    // The first pass has no video available; the second has one whose showing fails. Each adds one
    // failure event and leaves the game running.
    for (const bool unavailable : {true, false}) {
        ads.SetRewardedAvailable(!unavailable);
        ads.SetShowFails(!unavailable);
        ads.ShowRewardedVideo("SecretChest");
        EXPECT_EQ(ads.Card(), nullptr);
        EXPECT_EQ(Clock::TimeScale(), 1.f);
    }
    EXPECT_EQ(events, (Events{"RewardedFailed", "RewardedFailed"}));
}

TEST_F(SimulatedAdMediationTest, InterstitialCardStaysUntilItsCloseButtonIsPressed) {
    ads.ShowInterstitial();
    EXPECT_EQ(ads.Card(), nullptr) << "nothing loaded";
    ads.LoadInterstitial();
    ads.ShowInterstitial();
    ASSERT_NE(ads.Card(), nullptr);
    EXPECT_EQ(Clock::TimeScale(), 0.f);
    test.Seconds(30.f);
    EXPECT_TRUE(events.empty());
    ASSERT_NE(CloseButton(), nullptr);
    EXPECT_TRUE(CloseButton()->Press());
    // The event is expected straight after the press, with no frame in between.
    EXPECT_EQ(events, (Events{"InterstitialClosed"}));
    EXPECT_EQ(Clock::TimeScale(), 1.f);
    EXPECT_TRUE(overUi->Enabled());
}

TEST_F(SimulatedAdMediationTest, ReplacedMediationTakesItsCardDownAndResumesTheGame) {
    {
        // The inner scope ends while the countdown is still running, so it is the destructor that
        // has to restore the time scale and the camera.
        SimulatedAdMediation other{PlainCard};
        other.ShowRewardedVideo();
        EXPECT_EQ(Clock::TimeScale(), 0.f);
    }
    EXPECT_EQ(Clock::TimeScale(), 1.f);
    EXPECT_TRUE(overUi->Enabled());
    test.Seconds(6.f);
    EXPECT_TRUE(events.empty()) << "no outcome from a card taken down";
}

}  // namespace
