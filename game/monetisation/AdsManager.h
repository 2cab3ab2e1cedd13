#pragma once
// When the game shows advertisements: interstitials after deliveries, no sooner than a shrinking gap after the
// last one, and rewarded videos on request, whose outcome goes back to the caller's callbacks.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

class AdsManager : public Component {
public:
    using Callback = std::function<void()>;

    static constexpr float kFirstInterstitialGap = 120.f;
    static constexpr float kShortestInterstitialGap = 90.f;
    static constexpr float kGapShrink = 0.9f;
    /// A rewarded request sets the interstitial clock to this, pushing the next interstitial back.
    static constexpr float kTimerAfterRewarded = -60.f;
    static constexpr const char* kInterstitialPlacement = "TimerInterstitial";

    static AdsManager* Instance() { return _instance; }

    /// Shows an interstitial when more than the current gap has passed since the last one; otherwise nothing.
    void ShowInterstitialAd();
    /// Shows a rewarded video; `onSuccess` follows the reward, `onFail` a failed show. In development mode the
    /// reward comes at once.
    void ShowRewardedAd(const std::string& rewardedPlacement, Callback onSuccess, Callback onFail);
    bool IsRewardedAdAvailable() const;

    const std::string& InterstitialPlacement() const { return _interstitialPlacement; }
    const std::string& RewardedPlacement() const { return _rewardedPlacement; }
    /// Seconds since the last interstitial request (negative after a rewarded request).
    float Timer() const { return _timer; }
    /// The gap the timer must exceed before the next interstitial.
    float TimerAdsLimit() const { return _timerAdsLimit; }

    // The money reward of a rewarded ad: one coin, granted nowhere yet.
    int GetMoneyCountForRewardedAd() const { return 1; }
    void OnRewardedAdForMoneySuccess() {}

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsCanShowInterstitial() const { return _timer > _timerAdsLimit; }
    void RewardedVideoAdRewardedEvent(const std::string& placement);
    void RewardedVideoAdShowFailedEvent(const std::string& error);

    static inline AdsManager* _instance = nullptr;

    float _timer = 0.f;
    float _timerAdsLimit = kFirstInterstitialGap;
    Callback _onRewardedAdsSuccess;
    Callback _onRewardedAdsFail;
    std::string _interstitialPlacement;
    std::string _rewardedPlacement;
    Notification<std::string>::Token _rewardedToken = 0;
    Notification<std::string>::Token _showFailedToken = 0;
};
