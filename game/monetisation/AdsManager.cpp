/*
 * One clock, `_timer`, decides whether an interstitial request goes through, and one pair of
 * callbacks waits for the outcome of a rewarded video. Start subscribes to the mediation's reward
 * and show-failed events, whose handlers call the callbacks stored by the latest ShowRewardedAd.
 * Update advances the clock, and both kinds of shown ad set it back. The placements recorded here
 * can be read through Instance.
 */
#include "game/monetisation/AdsManager.h"

#include <algorithm>
#include <iostream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

void AdsManager::Start() {
    _instance = this;
    IAdMediation& ads = Services::Ads();
    _rewardedToken = ads.OnRewardedVideoAdRewarded.Subscribe(
        [this](const std::string& placement) { RewardedVideoAdRewardedEvent(placement); });
    _showFailedToken = ads.OnRewardedVideoAdShowFailed.Subscribe(
        [this](const std::string& error) { RewardedVideoAdShowFailedEvent(error); });
    World::Current().DontDestroyOnLoad(&gameObject());
}

// Tokens are unique across notifications, so unsubscribing from a mediation installed since is harmless.
void AdsManager::OnDestroy() {
    IAdMediation& ads = Services::Ads();
    ads.OnRewardedVideoAdRewarded.Unsubscribe(_rewardedToken);
    ads.OnRewardedVideoAdShowFailed.Unsubscribe(_showFailedToken);
    if (_instance == this) _instance = nullptr;
}

void AdsManager::Update() { _timer += Clock::DeltaTime(); }

void AdsManager::ShowInterstitialAd() {
    if (!IsCanShowInterstitial()) return;
    _timer = 0.f;
    // Shrinks by a tenth per interstitial, down to a floor: 120 becomes 108, then 97.2, then
    // 87.48, which is raised to 90 and stays there.
    _timerAdsLimit = std::max(_timerAdsLimit * kGapShrink, kShortestInterstitialGap);
    // Stored before the show call, so a handler that runs inside it already reads this placement.
    _interstitialPlacement = kInterstitialPlacement;
    Services::Ads().ShowInterstitial();
}

void AdsManager::ShowRewardedAd(const std::string& rewardedPlacement, Callback onSuccess, Callback onFail) {
    // With a gap of 120, starting from -60 means the next interstitial needs more than 180
    // seconds.
    _timer = kTimerAfterRewarded;
    _onRewardedAdsSuccess = std::move(onSuccess);
    _onRewardedAdsFail = std::move(onFail);
    if (Application::IsDevelopmentMode()) {
        std::cerr << "AdsManager: InEditor Rewarded " << rewardedPlacement << "\n";
        // A copy: the callback may ask for the next rewarded ad, which replaces the stored one.
        if (const Callback success = _onRewardedAdsSuccess) success();
        return;
    }
    _rewardedPlacement = rewardedPlacement;
    Services::Ads().ShowRewardedVideo();
}

bool AdsManager::IsRewardedAdAvailable() const {
    return Application::IsDevelopmentMode() || Services::Ads().IsRewardedVideoAvailable();
}

void AdsManager::RewardedVideoAdRewardedEvent(const std::string& /*placement*/) {
    if (const Callback success = _onRewardedAdsSuccess) success();
}

void AdsManager::RewardedVideoAdShowFailedEvent(const std::string& /*error*/) {
    if (const Callback fail = _onRewardedAdsFail) fail();
}
