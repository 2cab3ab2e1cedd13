/*
 * Checks how the layer over the ad mediation passes its events on: interstitial shows, clicks,
 * rewards and impressions go to analytics, and a closed interstitial loads the next one. Ad
 * reports take their placement from the ads manager and leave it empty when there is none. The
 * recording services keep their calls as text, and the tests compare these logs, which are cleared
 * after start-up so that a test sees only what it caused.
 */
#include <gtest/gtest.h>

#include "engine/storage/Resources.h"
#include "game/monetisation/AdsFixture.h"
#include "game/monetisation/Venmarro.h"

namespace {

using Calls = std::vector<std::string>;

class AdEventReportingTest : public AdsTest {
protected:
    AdEventReportingTest() {
        Resources::SetRoot(SANDSCAN_ASSETS_DIR);
        VenmarroSDK::Venmarro::OnInitialized = nullptr;  // no game state to start here
        venmarro = test.Create("Venmarro")->AddComponent<VenmarroSDK::Venmarro>();
        test.Frames(2);  // the start-up routine's calls are made
        // Only the log is cleared: the interstitial loaded at start-up stays ready, and the
        // reporting test shows that one.
        Mediation().ClearCalls();
        Analytics().ClearCalls();
    }

    /// Subscribers of each of the mediation's twelve events.
    static std::vector<size_t> Subscribers() {
        // The order of the counts is fixed, because the destruction test compares two such lists
        // index by index.
        IAdMediation& m = Services::Ads();
        return {m.OnInterstitialAdOpened.Count(),    m.OnInterstitialAdShowFailed.Count(),
                m.OnInterstitialAdShowSucceeded.Count(), m.OnInterstitialAdClosed.Count(),
                m.OnRewardedVideoAdOpened.Count(),   m.OnRewardedVideoAdShowFailed.Count(),
                m.OnRewardedVideoAdRewarded.Count(), m.OnBannerAdLoaded.Count(),
                m.OnImpressionSuccess.Count(),       m.OnRewardedVideoAdClicked.Count(),
                m.OnInterstitialAdClicked.Count(),   m.OnRewardedVideoAdClosed.Count()};
    }

    VenmarroSDK::Venmarro* venmarro = nullptr;
};

TEST_F(AdEventReportingTest, ClosedInterstitialLoadsTheNextOne) {
    Mediation().LoadInterstitial();
    // Showing uses up the loaded ad, so the ready state checked at the end can only come from the
    // reload after closing.
    Mediation().ShowInterstitial();
    ASSERT_FALSE(Mediation().IsInterstitialReady());
    Mediation().ClearCalls();
    Mediation().CloseInterstitial();
    EXPECT_EQ(Mediation().Calls(), (Calls{"LoadInterstitial()"}));
    EXPECT_TRUE(Mediation().IsInterstitialReady()) << "ready before the game asks for the next one";
}

TEST_F(AdEventReportingTest, ShowsRewardsAndClicksAreReportedWithTheAdsManagersPlacements) {
    // Brings the ads manager's timer far enough for the interstitial asked for next to be shown.
    AdvanceTimerTo(121.f);
    ads->ShowInterstitialAd();  // the one the start-up loaded
    Mediation().ClickInterstitial();
    Mediation().CloseInterstitial();
    Mediation().FailInterstitial("timeout");
    int rewards = 0;
    ads->ShowRewardedAd("SecretChest", [&] { ++rewards; }, nullptr);
    // The mediation is given its own placement name here, yet the reports carry SecretChest, the
    // one passed to ShowRewardedAd.
    Mediation().ClickRewarded("DefaultRewardedVideo");
    Mediation().CompleteRewarded("DefaultRewardedVideo");
    Mediation().CloseRewarded();
    Mediation().FailRewarded("timeout");
    Mediation().LoadBanner();
    Mediation().ReportImpression("{}");
    // The rewarded video has no Show entry: of its events only the click and the reward are
    // reported.
    EXPECT_EQ(Analytics().Calls(), (Calls{"AdEvent(Show, Interstitial, LocalMediation, TimerInterstitial)",
                                          "AdEvent(Clicked, Interstitial, LocalMediation, TimerInterstitial)",
                                          "AdEvent(Clicked, RewardedVideo, LocalMediation, SecretChest)",
                                          "AdEvent(RewardReceived, RewardedVideo, LocalMediation, SecretChest)",
                                          "ImpressionData({})"}))
        << "opened, closed, failed, banner and impression events report nothing of their own";
    EXPECT_EQ(rewards, 1) << "the ads manager hears the reward too";
}

TEST_F(AdEventReportingTest, WithoutAnAdsManagerEventsAreReportedWithoutAPlacement) {
    test.world().Destroy(&ads->gameObject());
    // The manager is gone once this frame ends, which leaves the last field of the report empty.
    test.Frame();
    Mediation().CompleteRewarded("DefaultRewardedVideo");
    EXPECT_EQ(Analytics().Calls(), (Calls{"AdEvent(RewardReceived, RewardedVideo, LocalMediation, )"}));
}

TEST_F(AdEventReportingTest, DestroyingTheLayerUnsubscribesEveryHandler) {
    const std::vector<size_t> subscribed = Subscribers();
    test.world().Destroy(&venmarro->gameObject());
    test.Frame();
    const std::vector<size_t> after = Subscribers();
    ASSERT_EQ(after.size(), subscribed.size());
    // Each event must lose exactly one subscriber, the layer's, while those of others such as the
    // ads manager stay. Adding 1 to the later count avoids subtracting from an unsigned zero.
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i] + 1, subscribed[i]) << "event " << i;
    // With the layer in place this would load the next interstitial, so an empty log shows that
    // the handler is gone.
    Mediation().CloseInterstitial();
    EXPECT_TRUE(Mediation().Calls().empty());
}

}  // namespace
