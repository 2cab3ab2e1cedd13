#pragma once
// The publisher start-up layer: brings up analytics, ad mediation and the social network, then signals
// the game through OnInitialized one frame later. For the life of the app it also reports ad shows, rewards
// and clicks to analytics and reloads an interstitial as soon as one is closed.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace VenmarroSDK {

class Venmarro : public Component {
public:
    /// One assigned callback (a later assignment replaces an earlier one), invoked once per start.
    static inline std::function<void()> OnInitialized;

    Routine Initialize();
    void InitAnalytics();
    void InitMediation();
    /// Forwarded from the app when it is paused (minimised, focus lost) or resumed.
    void OnApplicationPause(bool paused);

    /// Subscribes the ad event handlers below to the mediation's events.
    void AwakeAnalytics();
    /// Unsubscribes them again.
    void OnDestroyAnalytics();

    // Ad event handlers, in the order they are subscribed.
    void NotifyInterstitialAdOpened() {}
    void NotifyInterstitialAdShowFailed(const std::string& /*error*/) {}
    static void NotifyInterstitialAdSucceeded();
    void NotifyInterstitialAdClosedEvent();
    void NotifyRewardedAdOpened() {}
    void NotifyRewardedAdShowFailed(const std::string& /*error*/) {}
    static void NotifyRewardedAdSucceeded(const std::string& placement);
    void NotifyBannerAdLoadedEvent() {}
    void ImpressionSuccessEvent(const std::string& /*impressionData*/) {}
    void RewardedVideoAdClickedEvent(const std::string& placement);
    void InterstitialAdClickedEvent();
    void RewardedVideoAdClosedEvent() {}

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static constexpr size_t kAdEventCount = 12;
    std::array<Notification<>::Token, kAdEventCount> _adEventTokens{};
};

}  // namespace VenmarroSDK
