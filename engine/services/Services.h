#pragma once
// The outside services the game talks to. Each starts as its recording implementation, so tests need no setup.
#include <concepts>
#include <memory>

#include "engine/services/AdMediation.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/SocialNetwork.h"

class Services {
public:
    static IAdMediation& Ads() { return *AdsSlot(); }
    static IAnalytics& Analytics() { return *AnalyticsSlot(); }
    static ISocialNetwork& Social() { return *SocialSlot(); }
    /// The installed haptics, or a silent stand-in while vibration is switched off.
    static IHaptics& Haptics() { return HapticsEnabledSlot() ? *HapticsSlot() : MutedHaptics(); }
    /// The installed haptics, whether or not vibration is on.
    static IHaptics& InstalledHaptics() { return *HapticsSlot(); }
    static void SetHapticsEnabled(bool enabled) { HapticsEnabledSlot() = enabled; }
    static bool HapticsEnabled() { return HapticsEnabledSlot(); }

    /// Replaces the service of `service`'s kind and returns it, e.g.
    /// `auto& ads = Services::Install(std::make_unique<RecordingAdMediation>());`.
    /// Subscriptions to the replaced service's events end with it.
    template <class T>
    static T& Install(std::unique_ptr<T> service);

    /// Fresh recording implementations of all four services.
    static void ResetForTests();

private:
    static std::unique_ptr<IAdMediation>& AdsSlot();
    static std::unique_ptr<IAnalytics>& AnalyticsSlot();
    static std::unique_ptr<ISocialNetwork>& SocialSlot();
    static std::unique_ptr<IHaptics>& HapticsSlot();
    static bool& HapticsEnabledSlot();
    static IHaptics& MutedHaptics();
};

template <class T>
T& Services::Install(std::unique_ptr<T> service) {
    static_assert(std::derived_from<T, IAdMediation> + std::derived_from<T, IAnalytics> +
                          std::derived_from<T, ISocialNetwork> + std::derived_from<T, IHaptics> ==
                      1,
                  "a service implements exactly one of the service interfaces");
    T& installed = *service;
    if constexpr (std::derived_from<T, IAdMediation>) AdsSlot() = std::move(service);
    if constexpr (std::derived_from<T, IAnalytics>) AnalyticsSlot() = std::move(service);
    if constexpr (std::derived_from<T, ISocialNetwork>) SocialSlot() = std::move(service);
    if constexpr (std::derived_from<T, IHaptics>) HapticsSlot() = std::move(service);
    return installed;
}
