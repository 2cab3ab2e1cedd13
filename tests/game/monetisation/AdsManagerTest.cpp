/*
 * Checks when AdsManager lets ads through and where their outcomes go, by moving its timer in
 * steps of kStep and reading back the calls a fake mediation recorded. An interstitial request
 * succeeds only once the timer has passed the current limit, and it then resets the timer and
 * lowers the limit, so the order of advancing and requesting matters. A rewarded request also
 * changes that timer, stores its callbacks and leaves the outcome to the mediation, except in
 * development mode, where the reward comes at once.
 */
#include "game/monetisation/AdsManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/monetisation/AdsFixture.h"

namespace {

using Calls = std::vector<std::string>;

TEST_F(AdsTest, InterstitialNeedsMoreThanTheGapWhichShrinksByATenthDownToNinety) {
    EXPECT_EQ(AdsManager::Instance(), ads);
    Mediation().LoadInterstitial();
    // Each shown ad multiplies the limit by 0.9: 120, 108, 97.2. The next product, 87.48, falls
    // below the floor, so the limit is 90 and stays there.
    const float limits[] = {120.f, 108.f, 97.2f, 90.f, 90.f};
    int shown = 0;
    for (const float limit : limits) {
        EXPECT_NEAR(ads->TimerAdsLimit(), limit, 1e-3f);
        AdvanceTimerTo(std::floor(limit / kStep) * kStep);  // the last step not beyond the limit
        ads->ShowInterstitialAd();
        EXPECT_EQ(Count(Mediation().Calls(), "ShowInterstitial()"), shown) << "at " << ads->Timer() << " of " << limit;
        // One more step takes the timer beyond the limit, so the same request that was just
        // refused now goes through. Together the two requests pin the switch to a single step.
        test.Frame(kStep);
        ads->ShowInterstitialAd();
        EXPECT_EQ(Count(Mediation().Calls(), "ShowInterstitial()"), ++shown) << "past " << limit;
        // The reset is also what the next round relies on, as it counts up from 0 to the new
        // limit.
        EXPECT_EQ(ads->Timer(), 0.f);
    }
    EXPECT_EQ(ads->InterstitialPlacement(), "TimerInterstitial");
}

TEST_F(AdsTest, TimerExactlyAtTheLimitShowsNothing) {
    AdvanceTimerTo(AdsManager::kFirstInterstitialGap);
    // Equality has to hold exactly here, or the test would no longer probe the boundary. The
    // comparison with the limit is strict, so a timer equal to it is still too early.
    ASSERT_EQ(ads->Timer(), AdsManager::kFirstInterstitialGap);
    ads->ShowInterstitialAd();
    EXPECT_EQ(Count(Mediation().Calls(), "ShowInterstitial()"), 0);
    EXPECT_EQ(ads->InterstitialPlacement(), "");
}

TEST_F(AdsTest, InterstitialRequestResetsTheClockEvenWithNothingLoaded) {
    // 121 is past the first limit of 120. The request counts as made although no ad was loaded:
    // the timer restarts and the limit drops to 120 × 0.9 = 108.
    AdvanceTimerTo(121.f);
    ads->ShowInterstitialAd();
    EXPECT_EQ(Mediation().Calls(), (Calls{"ShowInterstitial()"})) << "no placement goes to the mediation";
    EXPECT_EQ(ads->Timer(), 0.f);
    EXPECT_FLOAT_EQ(ads->TimerAdsLimit(), 108.f);
}

TEST_F(AdsTest, RewardedRequestPushesTheNextInterstitialBackBySixtySeconds) {
    AdvanceTimerTo(100.f);
    // Null callbacks are accepted for both outcomes.
    ads->ShowRewardedAd("SecretChest", nullptr, nullptr);
    EXPECT_EQ(ads->Timer(), AdsManager::kTimerAfterRewarded);
    AdvanceTimerTo(120.f);  // 180 s after the launch, only 120 s after the request
    ads->ShowInterstitialAd();
    EXPECT_EQ(Count(Mediation().Calls(), "ShowInterstitial()"), 0);
    test.Frame(kStep);
    ads->ShowInterstitialAd();
    EXPECT_EQ(Count(Mediation().Calls(), "ShowInterstitial()"), 1);
}

TEST_F(AdsTest, RewardedOutcomeReachesTheStoredCallbacksEveryTime) {
    int successes = 0, failures = 0;
    ads->ShowRewardedAd("SecretChest", [&] { ++successes; }, [&] { ++failures; });
    EXPECT_EQ(Mediation().Calls(), (Calls{"ShowRewardedVideo()"})) << "no placement goes to the mediation";
    EXPECT_EQ(ads->RewardedPlacement(), "SecretChest");
    EXPECT_EQ(successes + failures, 0) << "the outcome comes later";
    Mediation().CompleteRewarded("DefaultRewardedVideo");
    EXPECT_EQ(successes, 1);
    Mediation().FailRewarded("timeout");
    EXPECT_EQ(failures, 1);
    Mediation().CompleteRewarded("DefaultRewardedVideo");
    EXPECT_EQ(successes, 2) << "the callbacks are kept after use";
}

TEST_F(AdsTest, SecondRequestReplacesBothCallbacks) {
    int first = 0, second = 0;
    ads->ShowRewardedAd("SecretChest", [&] { ++first; }, [&] { ++first; });
    // The two callbacks add different amounts, so the sum tells them apart: one success and one
    // failure give 1 + 10 = 11.
    ads->ShowRewardedAd("Other", [&] { ++second; }, [&] { second += 10; });
    Mediation().CompleteRewarded("DefaultRewardedVideo");  // the first request's outcome
    Mediation().FailRewarded("timeout");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 11);
    EXPECT_EQ(ads->RewardedPlacement(), "Other");
}

TEST_F(AdsTest, AvailabilityIsTheMediationsAnswerOnADevice) {
    EXPECT_TRUE(ads->IsRewardedAdAvailable());
    Mediation().SetRewardedAvailable(false);
    EXPECT_FALSE(ads->IsRewardedAdAvailable());
}

TEST_F(AdsTest, DevelopmentModeGrantsTheRewardBeforeReturningAndLogsIt) {
    Application::SetDevelopmentMode(true);
    // With the mediation reporting no ad, the availability below can only come from development
    // mode.
    Mediation().SetRewardedAvailable(false);
    EXPECT_TRUE(ads->IsRewardedAdAvailable());
    int successes = 0;
    ::testing::internal::CaptureStderr();
    ads->ShowRewardedAd("SecretChest", [&] { ++successes; }, nullptr);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(log, "AdsManager: InEditor Rewarded SecretChest\n");
    EXPECT_TRUE(Mediation().Calls().empty()) << "nothing is shown";
    EXPECT_EQ(ads->RewardedPlacement(), "") << "the placement is only taken on a device";
    EXPECT_EQ(ads->Timer(), AdsManager::kTimerAfterRewarded);
}

TEST_F(AdsTest, OnADeviceNothingIsLogged) {
    ::testing::internal::CaptureStderr();
    ads->ShowRewardedAd("SecretChest", nullptr, nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(AdsTest, DestroyedManagerHearsNoMoreEvents) {
    int successes = 0;
    ads->ShowRewardedAd("SecretChest", [&] { ++successes; }, nullptr);
    test.world().Destroy(&ads->gameObject());
    // The frame lets the destruction go through before the instance is checked and the late
    // outcome arrives.
    test.Frame();
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    Mediation().CompleteRewarded("DefaultRewardedVideo");
    EXPECT_EQ(successes, 0);
}

}  // namespace
