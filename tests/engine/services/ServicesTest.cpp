/*
 * Exercises the recording implementations that Services hands out for ads, analytics, haptics and
 * social features. Tests drive them through the interfaces or directly, then compare the recorded
 * calls, or the events raised, with an expected ordered list. The services are shared by the whole
 * process, so the fixture resets them before it takes its ad reference and again on teardown.
 * After a reset in the middle of a test, the recorders have to be fetched from Services again.
 */
#include <gtest/gtest.h>

#include "engine/services/Services.h"

namespace {

using Calls = std::vector<std::string>;

class ServicesTest : public ::testing::Test {
protected:
    void TearDown() override { Services::ResetForTests(); }

    // Resets before fetching, so the reference belongs to the recorder this test will use. The
    // cast to a reference throws std::bad_cast if the installed service is not a recorder, so a
    // test cannot run against the wrong kind.
    static RecordingAdMediation& FreshServices() {
        Services::ResetForTests();
        return dynamic_cast<RecordingAdMediation&>(Services::Ads());
    }

    RecordingAdMediation& ads = FreshServices();
    // Stays empty until ListenToAllEvents has subscribed. It holds what the ads raised, while
    // ads.Calls() holds what was asked of them.
    std::vector<std::string> events;

    /// Logs every ad event as "<name>" or "<name>:<argument>".
    void ListenToAllEvents() {
        // Two handler makers are needed because some events carry a string and others carry
        // nothing. The handlers keep the name pointer and this fixture's pointer, so names must be
        // literals and no event may be raised once the fixture is gone.
        const auto log = [this](const char* name) { return [this, name] { events.push_back(name); }; };
        const auto logText = [this](const char* name) {
            return [this, name](const std::string& text) { events.push_back(std::string(name) + ":" + text); };
        };
        ads.OnInterstitialAdOpened.Subscribe(log("InterstitialOpened"));
        ads.OnInterstitialAdShowFailed.Subscribe(logText("InterstitialShowFailed"));
        ads.OnInterstitialAdShowSucceeded.Subscribe(log("InterstitialShowSucceeded"));
        ads.OnInterstitialAdClosed.Subscribe(log("InterstitialClosed"));
        ads.OnInterstitialAdClicked.Subscribe(log("InterstitialClicked"));
        ads.OnRewardedVideoAdOpened.Subscribe(log("RewardedOpened"));
        ads.OnRewardedVideoAdShowFailed.Subscribe(logText("RewardedShowFailed"));
        ads.OnRewardedVideoAdRewarded.Subscribe(logText("Rewarded"));
        ads.OnRewardedVideoAdClicked.Subscribe(logText("RewardedClicked"));
        ads.OnRewardedVideoAdClosed.Subscribe(log("RewardedClosed"));
        ads.OnBannerAdLoaded.Subscribe(log("BannerLoaded"));
        ads.OnImpressionSuccess.Subscribe(logText("Impression"));
    }
};

TEST_F(ServicesTest, MediationRecordsActionCallsInOrder) {
    IAdMediation& mediation = Services::Ads();
    // Both names refer to one object, so calls made through the interface show up in ads.Calls().
    EXPECT_EQ(&mediation, &ads);
    mediation.SetConsent(true);
    mediation.SetMetaData("AdColony_COPPA", "false");
    mediation.Init("000000000", {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
    mediation.LoadInterstitial();
    // Queries are not recorded: the expected list goes straight from LoadInterstitial() to
    // ShowInterstitial().
    EXPECT_TRUE(mediation.IsInterstitialReady());
    EXPECT_TRUE(mediation.IsRewardedVideoAvailable());
    mediation.ShowInterstitial();
    mediation.ShowRewardedVideo("SecretChest");
    mediation.OnApplicationPause(true);
    EXPECT_EQ(ads.Calls(), (Calls{"SetConsent(true)", "SetMetaData(AdColony_COPPA=false)",
                                  "Init(000000000, RewardedVideo, Interstitial, Banner)", "LoadInterstitial()",
                                  "ShowInterstitial()", "ShowRewardedVideo(SecretChest)", "OnApplicationPause(true)"}));
}

TEST_F(ServicesTest, ShowingRaisesOpenedOrShowFailed) {
    ListenToAllEvents();
    ads.ShowInterstitial("TimerInterstitial");  // nothing loaded yet
    ads.LoadInterstitial();
    ads.ShowInterstitial("TimerInterstitial");
    ads.ShowInterstitial("TimerInterstitial");  // the loaded one was used up
    // A rewarded video is available here without a load call. Its show raises only the opened
    // event, whereas an interstitial raises opened and then succeeded.
    ads.ShowRewardedVideo("SecretChest");
    // Forces a failure while a video is still available, which gives a different text from the
    // unavailable case below.
    ads.SetShowFails(true);
    ads.ShowRewardedVideo("SecretChest");
    // Turned off again so that the last failure can come only from availability.
    ads.SetShowFails(false);
    ads.SetRewardedAvailable(false);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    ads.ShowRewardedVideo("SecretChest");
    EXPECT_EQ(events, (Calls{"InterstitialShowFailed:No interstitial loaded", "InterstitialOpened",
                             "InterstitialShowSucceeded", "InterstitialShowFailed:No interstitial loaded",
                             "RewardedOpened", "RewardedShowFailed:Rewarded video show failed",
                             "RewardedShowFailed:No rewarded video available"}));
}

TEST_F(ServicesTest, HelpersRaiseTheirOneEvent) {
    ListenToAllEvents();
    // The helpers need no earlier load or show: an interstitial can be clicked and closed here
    // although none was opened.
    ads.FailInterstitial("timeout");
    ads.ClickInterstitial();
    ads.CloseInterstitial();
    ads.FailRewarded("no fill");
    ads.CompleteRewarded("SecretChest");
    ads.ClickRewarded("SecretChest");
    ads.CloseRewarded();
    ads.LoadBanner();
    ads.ReportImpression("{\"revenue\":0.01}");
    EXPECT_EQ(events, (Calls{"InterstitialShowFailed:timeout", "InterstitialClicked", "InterstitialClosed",
                             "RewardedShowFailed:no fill", "Rewarded:SecretChest", "RewardedClicked:SecretChest",
                             "RewardedClosed", "BannerLoaded", "Impression:{\"revenue\":0.01}"}));
    // Events raised by the helpers are not actions asked of the mediation, so the call log stays
    // empty.
    EXPECT_TRUE(ads.Calls().empty());
}

TEST_F(ServicesTest, AnalyticsRecordsAdEventsAndImpressions) {
    // Install takes ownership and returns the concrete type, so the test can read the recorder
    // while the later calls go through Services::Analytics().
    auto& analytics = Services::Install(std::make_unique<RecordingAnalytics>());
    analytics.Init();
    analytics.SubscribeToImpressionData(Services::Ads());
    // Reaches analytics through the subscription alone and is recorded there as
    // ImpressionData(data).
    ads.ReportImpression("data");
    Services::Analytics().AdEvent(AdAction::Show, AdType::Interstitial, "LocalMediation", "TimerInterstitial");
    Services::Analytics().AdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "LocalMediation", "SecretChest");
    Services::Analytics().AdEvent(AdAction::Clicked, AdType::RewardedVideo, "LocalMediation", "SecretChest");
    EXPECT_EQ(analytics.Calls(),
              (Calls{"Init()", "SubscribeToImpressionData()", "ImpressionData(data)",
                     "AdEvent(Show, Interstitial, LocalMediation, TimerInterstitial)",
                     "AdEvent(RewardReceived, RewardedVideo, LocalMediation, SecretChest)",
                     "AdEvent(Clicked, RewardedVideo, LocalMediation, SecretChest)"}));

    // The subscription must not outlive the analytics it reports to.
    Services::Install(std::make_unique<RecordingAnalytics>());
    // Nothing is compared here: the point is that raising the event after the swap does not call
    // into the replaced recorder. The analytics reference must not be used from here on either.
    ads.ReportImpression("after replacement");
}

TEST_F(ServicesTest, HapticsCountsPresetsInOrder) {
    auto& haptics = dynamic_cast<RecordingHaptics&>(Services::Haptics());
    for (HapticPreset preset : {HapticPreset::LightImpact, HapticPreset::Selection, HapticPreset::LightImpact})
        Services::Haptics().Play(preset);
    // LightImpact was played first and last, with Selection between, which gives 2. A preset that
    // was never played counts as 0.
    EXPECT_EQ(haptics.Count(HapticPreset::LightImpact), 2);
    EXPECT_EQ(haptics.Count(HapticPreset::HeavyImpact), 0);
    EXPECT_EQ(haptics.Plays(),
              (std::vector{HapticPreset::LightImpact, HapticPreset::Selection, HapticPreset::LightImpact}));
}

// Hours of play: every play is counted, the list keeps the latest.
TEST_F(ServicesTest, HapticsCountEveryPlayAndKeepOnlyTheLatestInOrder) {
    RecordingHaptics haptics;
    // Three times the kept length pushes older plays out of the list. With a kept length of k,
    // LightImpact counts 3k - 1 although the list holds only k entries. Making just the final play
    // a HeavyImpact shows which end is the latest.
    const int plays = 3 * static_cast<int>(RecordingHaptics::kKeptPlays);
    for (int i = 1; i <= plays; ++i) haptics.Play(i == plays ? HapticPreset::HeavyImpact : HapticPreset::LightImpact);
    EXPECT_EQ(haptics.Count(HapticPreset::LightImpact), plays - 1);
    EXPECT_EQ(haptics.Count(HapticPreset::HeavyImpact), 1);
    // Stops the test on a wrong size, because front() and back() on an empty list would be
    // undefined.
    ASSERT_EQ(haptics.Plays().size(), RecordingHaptics::kKeptPlays);
    EXPECT_EQ(haptics.Plays().back(), HapticPreset::HeavyImpact);
    EXPECT_EQ(haptics.Plays().front(), HapticPreset::LightImpact);
    haptics.Clear();
    EXPECT_EQ(haptics.Count(HapticPreset::LightImpact), 0);
    EXPECT_TRUE(haptics.Plays().empty());
}

TEST_F(ServicesTest, ResetForTestsInstallsFreshRecorders) {
    // Social and haptics get an entry first, so their empty logs after the reset show that
    // something was really dropped.
    Services::Social().Init("000000000000000", "en_US");
    Services::Haptics().Play(HapticPreset::Selection);
    EXPECT_EQ(dynamic_cast<RecordingSocialNetwork&>(Services::Social()).Calls(),
              (Calls{"Init(000000000000000, en_US)"}));
    Services::ResetForTests();
    EXPECT_TRUE(dynamic_cast<RecordingSocialNetwork&>(Services::Social()).Calls().empty());
    EXPECT_TRUE(dynamic_cast<RecordingHaptics&>(Services::Haptics()).Plays().empty());
    EXPECT_TRUE(dynamic_cast<RecordingAdMediation&>(Services::Ads()).Calls().empty());
    EXPECT_TRUE(dynamic_cast<RecordingAnalytics&>(Services::Analytics()).Calls().empty());
}

}  // namespace
