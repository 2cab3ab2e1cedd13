#pragma once
// The analytics SDK as the game sees it, and a local implementation that records every call.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IAdMediation;

enum class AdAction { Show, RewardReceived, Clicked };
enum class AdType { Interstitial, RewardedVideo };

const char* AdActionName(AdAction action);
const char* AdTypeName(AdType type);

class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    virtual void Init() = 0;
    /// Receives the mediation's impression-level revenue data from now on.
    virtual void SubscribeToImpressionData(IAdMediation& mediation) = 0;
    virtual void AdEvent(AdAction action, AdType type, std::string_view sdkName, std::string_view placement) = 0;
};

/// Records lines such as "AdEvent(Show, Interstitial, LocalMediation, TimerInterstitial)", and
/// "ImpressionData(<data>)" for each impression received after subscribing.
class RecordingAnalytics : public IAnalytics {
public:
    void Init() override;
    void SubscribeToImpressionData(IAdMediation& mediation) override;
    void AdEvent(AdAction action, AdType type, std::string_view sdkName, std::string_view placement) override;

    const std::vector<std::string>& Calls() const { return *_calls; }
    void ClearCalls() { _calls->clear(); }

private:
    // Shared with the impression subscription, which outlives neither side: it holds only a weak reference.
    std::shared_ptr<std::vector<std::string>> _calls = std::make_shared<std::vector<std::string>>();
};
