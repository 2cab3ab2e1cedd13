/*
 * Stands in for an ad network by writing each action as a line of text and answering shows from a
 * few flags. Events are raised inside the show call itself, after the line is recorded, so a
 * handler already finds the call in the log.
 */
#include "engine/services/AdMediation.h"

namespace {

std::string Call(std::string_view name, std::string_view arguments = {}) {
    return std::string(name) + "(" + std::string(arguments) + ")";
}

const char* BoolText(bool value) { return value ? "true" : "false"; }

}  // namespace

const char* AdUnitName(AdUnit unit) {
    switch (unit) {
        case AdUnit::RewardedVideo: return "RewardedVideo";
        case AdUnit::Interstitial: return "Interstitial";
        case AdUnit::Banner: return "Banner";
    }
    return "?";
}

void RecordingAdMediation::SetConsent(bool consent) { Record(Call("SetConsent", BoolText(consent))); }

void RecordingAdMediation::SetMetaData(std::string_view key, std::string_view value) {
    Record(Call("SetMetaData", std::string(key) + "=" + std::string(value)));
}

void RecordingAdMediation::Init(std::string_view appKey, const std::vector<AdUnit>& adUnits) {
    std::string arguments(appKey);
    // With two units the line reads "Init(<key>, RewardedVideo, Banner)".
    for (AdUnit unit : adUnits) arguments += std::string(", ") + AdUnitName(unit);
    Record(Call("Init", arguments));
}

void RecordingAdMediation::LoadInterstitial() {
    Record(Call("LoadInterstitial"));
    _interstitialReady = true;
}

void RecordingAdMediation::ShowInterstitial(std::string_view placement) {
    Record(Call("ShowInterstitial", placement));
    // A forced failure decides the message even when nothing is loaded. Failing leaves the ready
    // flag alone, so a loaded interstitial can still be shown once shows succeed again.
    if (_showFails || !_interstitialReady) {
        FailInterstitial(_showFails ? "Interstitial show failed" : "No interstitial loaded");
        return;
    }
    // Cleared before the events, so a handler that loads the next interstitial does not have its
    // ready flag reset afterwards.
    _interstitialReady = false;
    OnInterstitialAdOpened.Raise();
    OnInterstitialAdShowSucceeded.Raise();
}

void RecordingAdMediation::ShowRewardedVideo(std::string_view placement) {
    Record(Call("ShowRewardedVideo", placement));
    if (_showFails || !_rewardedAvailable) {
        FailRewarded(_showFails ? "Rewarded video show failed" : "No rewarded video available");
        return;
    }
    // Availability is unchanged, so the video can be shown again. The reward and the closing come
    // from CompleteRewarded and CloseRewarded.
    OnRewardedVideoAdOpened.Raise();
}

void RecordingAdMediation::OnApplicationPause(bool paused) { Record(Call("OnApplicationPause", BoolText(paused))); }
