#pragma once
// The ad-mediation SDK as the game sees it, and a local implementation that records every call.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Notification.h"

enum class AdUnit { RewardedVideo, Interstitial, Banner };

const char* AdUnitName(AdUnit unit);

class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    virtual void SetConsent(bool consent) = 0;
    virtual void SetMetaData(std::string_view key, std::string_view value) = 0;
    virtual void Init(std::string_view appKey, const std::vector<AdUnit>& adUnits) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    /// An empty placement shows the default placement.
    virtual void ShowInterstitial(std::string_view placement = {}) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(std::string_view placement = {}) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    // Ad events, raised on the game thread between frames.
    Notification<> OnInterstitialAdOpened;
    Notification<std::string> OnInterstitialAdShowFailed;  // error
    Notification<> OnInterstitialAdShowSucceeded;
    Notification<> OnInterstitialAdClosed;
    Notification<> OnRewardedVideoAdOpened;
    Notification<std::string> OnRewardedVideoAdShowFailed;  // error
    Notification<std::string> OnRewardedVideoAdRewarded;    // placement
    Notification<> OnBannerAdLoaded;
    Notification<std::string> OnImpressionSuccess;          // impression data
    Notification<std::string> OnRewardedVideoAdClicked;     // placement
    Notification<> OnInterstitialAdClicked;
    Notification<> OnRewardedVideoAdClosed;
};

/// Records each action call as a line such as "SetMetaData(AdColony_COPPA=false)"; the two availability
/// questions are answered, not recorded. Showing an ad that is ready raises its opened event (and, for an
/// interstitial, show succeeded) at once; showing one that is not ready, or while shows fail, raises show
/// failed. The remaining events are raised by the helpers below, as a player or the network would cause them.
class RecordingAdMediation : public IAdMediation {
public:
    void SetConsent(bool consent) override;
    void SetMetaData(std::string_view key, std::string_view value) override;
    void Init(std::string_view appKey, const std::vector<AdUnit>& adUnits) override;
    /// Loads at once: the interstitial becomes ready.
    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return _interstitialReady; }
    /// A shown interstitial is used up until the next load.
    void ShowInterstitial(std::string_view placement = {}) override;
    bool IsRewardedVideoAvailable() override { return _rewardedAvailable; }
    void ShowRewardedVideo(std::string_view placement = {}) override;
    void OnApplicationPause(bool paused) override;

    const std::vector<std::string>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }

    /// Rewarded videos start available, the interstitial not loaded and shows succeeding.
    void SetRewardedAvailable(bool available) { _rewardedAvailable = available; }
    void SetInterstitialReady(bool ready) { _interstitialReady = ready; }
    void SetShowFails(bool fails) { _showFails = fails; }

    virtual void FailInterstitial(const std::string& error) { OnInterstitialAdShowFailed.Raise(error); }
    virtual void ClickInterstitial() { OnInterstitialAdClicked.Raise(); }
    virtual void CloseInterstitial() { OnInterstitialAdClosed.Raise(); }
    virtual void FailRewarded(const std::string& error) { OnRewardedVideoAdShowFailed.Raise(error); }
    virtual void CompleteRewarded(const std::string& placement) { OnRewardedVideoAdRewarded.Raise(placement); }
    virtual void ClickRewarded(const std::string& placement) { OnRewardedVideoAdClicked.Raise(placement); }
    virtual void CloseRewarded() { OnRewardedVideoAdClosed.Raise(); }
    virtual void LoadBanner() { OnBannerAdLoaded.Raise(); }
    virtual void ReportImpression(const std::string& impressionData) { OnImpressionSuccess.Raise(impressionData); }

protected:
    void Record(std::string call) { _calls.push_back(std::move(call)); }

private:
    std::vector<std::string> _calls;
    bool _rewardedAvailable = true;
    bool _interstitialReady = false;
    bool _showFails = false;
};
