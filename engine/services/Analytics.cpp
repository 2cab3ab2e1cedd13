/*
 * Records analytics calls as lines in one shared list, which the impression handler also appends
 * to. Direct calls and incoming impressions therefore appear in the order they happened.
 */
#include "engine/services/Analytics.h"

#include "engine/services/AdMediation.h"

const char* AdActionName(AdAction action) {
    switch (action) {
        case AdAction::Show: return "Show";
        case AdAction::RewardReceived: return "RewardReceived";
        case AdAction::Clicked: return "Clicked";
    }
    return "?";
}

const char* AdTypeName(AdType type) {
    switch (type) {
        case AdType::Interstitial: return "Interstitial";
        case AdType::RewardedVideo: return "RewardedVideo";
    }
    return "?";
}

void RecordingAnalytics::Init() { _calls->push_back("Init()"); }

void RecordingAnalytics::SubscribeToImpressionData(IAdMediation& mediation) {
    _calls->push_back("SubscribeToImpressionData()");
    // The handler captures the list weakly and not `this`, so an impression arriving after the
    // recorder is gone is dropped. ClearCalls empties the same list, so recording continues after
    // it.
    mediation.OnImpressionSuccess.Subscribe(
        [calls = std::weak_ptr<std::vector<std::string>>(_calls)](const std::string& impressionData) {
            if (const auto live = calls.lock()) live->push_back("ImpressionData(" + impressionData + ")");
        });
}

// An empty placement still keeps its separator: "AdEvent(Clicked, RewardedVideo, <sdk>, )".
void RecordingAnalytics::AdEvent(AdAction action, AdType type, std::string_view sdkName, std::string_view placement) {
    _calls->push_back(std::string("AdEvent(") + AdActionName(action) + ", " + AdTypeName(type) + ", " +
                      std::string(sdkName) + ", " + std::string(placement) + ")");
}
