/*
 * Connects the ad mediation to analytics. Awake subscribes the ad event handlers, so they are in
 * place before Start runs Initialize, which sets up analytics, then mediation, then the social
 * service. After that the handlers do the work: shows, rewards and clicks go to ReportAdEvent,
 * with the placement read from AdsManager at that moment, and a closed interstitial triggers the
 * next load. OnDestroy removes the subscriptions, relying on the tokens being stored in
 * subscription order.
 */
#include "game/monetisation/Venmarro.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/services/PublisherSettings.h"
#include "engine/services/Services.h"
#include "game/monetisation/AdsManager.h"

namespace VenmarroSDK {

namespace {

// The ads manager's placements as they are at the event; empty while no ads manager has started.
std::string InterstitialPlacement() {
    const AdsManager* ads = AdsManager::Instance();
    return ads ? ads->InterstitialPlacement() : std::string();
}

std::string RewardedPlacement() {
    const AdsManager* ads = AdsManager::Instance();
    return ads ? ads->RewardedPlacement() : std::string();
}

// The common route of the reporting handlers; it adds the mediation SDK name from the publisher
// settings to what the handler passes.
void ReportAdEvent(AdAction action, AdType type, const std::string& placement) {
    Services::Analytics().AdEvent(action, type, PublisherSettings::Get().mediationSdkName, placement);
}

}  // namespace

void Venmarro::Awake() {
    World::Current().DontDestroyOnLoad(&gameObject());
    AwakeAnalytics();
}

// Most of the subscribed lambdas hold `this`, so they have to be removed before the component is
// gone.
void Venmarro::OnDestroy() { OnDestroyAnalytics(); }

void Venmarro::Start() { StartCoroutine(Initialize()); }

Routine Venmarro::Initialize() {
    InitAnalytics();
    InitMediation();
    Services::Social().Init(PublisherSettings::Load().socialAppId, "en_US");
    co_await NextFrame();
    // Looked up after the wait, so a callback assigned during that frame is still called. With
    // none assigned the step is skipped, as calling an empty std::function would throw.
    if (OnInitialized) OnInitialized();
}

void Venmarro::InitAnalytics() {
    Services::Analytics().Init();
    // Comes before InitMediation, so analytics is already subscribed to impression data when the
    // mediation is initialised.
    Services::Analytics().SubscribeToImpressionData(Services::Ads());
}

void Venmarro::InitMediation() {
    IAdMediation& ads = Services::Ads();
    const PublisherSettings settings = PublisherSettings::Load();
    ads.SetConsent(true);
    const std::pair<std::string, std::string> metaData[] = {
        {"AdColony_COPPA", "false"},
        {"AdColony_APP_Child_Directed", "false"},
        {"AppLovin_AgeRestrictedUser", "false"},
        {"Pangle_COPPA", "0"},
        {"AdMob_TFCD", "false"},
        {"AdMob_TFUA", "false"},
        {"AdMob_MaxContentRating", "MAX_AD_CONTENT_RATING_MA"},
        {"Facebook_IS_CacheFlag", "VIDEO"},
        {settings.EngineAdNetworkCoppaKey(), "false"},
        {"Vungle_coppa", "false"},
    };
    // The consent flag and these pairs reach the mediation before Init. One key comes from the
    // settings, so the table is built at run time.
    for (const auto& [key, value] : metaData) ads.SetMetaData(key, value);
    ads.Init(settings.mediationAppKey, {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
    // Asks for the first interstitial; after this, each close asks for the next one in
    // NotifyInterstitialAdClosedEvent.
    ads.LoadInterstitial();
}

void Venmarro::OnApplicationPause(bool paused) { Services::Ads().OnApplicationPause(paused); }

void Venmarro::AwakeAnalytics() {
    IAdMediation& ads = Services::Ads();
    using Text = const std::string&;
    // A braced list is evaluated left to right, so element 0 holds the first subscription's token
    // and element 11 the last. OnDestroyAnalytics depends on this order: a new subscription needs
    // a larger kAdEventCount and an unsubscribe line at the same position.
    _adEventTokens = {
        ads.OnInterstitialAdOpened.Subscribe([this] { NotifyInterstitialAdOpened(); }),
        ads.OnInterstitialAdShowFailed.Subscribe([this](Text error) { NotifyInterstitialAdShowFailed(error); }),
        ads.OnInterstitialAdShowSucceeded.Subscribe(&Venmarro::NotifyInterstitialAdSucceeded),
        ads.OnInterstitialAdClosed.Subscribe([this] { NotifyInterstitialAdClosedEvent(); }),
        ads.OnRewardedVideoAdOpened.Subscribe([this] { NotifyRewardedAdOpened(); }),
        ads.OnRewardedVideoAdShowFailed.Subscribe([this](Text error) { NotifyRewardedAdShowFailed(error); }),
        ads.OnRewardedVideoAdRewarded.Subscribe(&Venmarro::NotifyRewardedAdSucceeded),
        ads.OnBannerAdLoaded.Subscribe([this] { NotifyBannerAdLoadedEvent(); }),
        ads.OnImpressionSuccess.Subscribe([this](Text data) { ImpressionSuccessEvent(data); }),
        ads.OnRewardedVideoAdClicked.Subscribe([this](Text placement) { RewardedVideoAdClickedEvent(placement); }),
        ads.OnInterstitialAdClicked.Subscribe([this] { InterstitialAdClickedEvent(); }),
        ads.OnRewardedVideoAdClosed.Subscribe([this] { RewardedVideoAdClosedEvent(); }),
    };
}

// Tokens are unique across notifications, so unsubscribing from a mediation installed since is harmless.
void Venmarro::OnDestroyAnalytics() {
    IAdMediation& ads = Services::Ads();
    // Each line takes the next token, so the lines must keep the order of the list in
    // AwakeAnalytics. The fourth line, for example, takes element 3, the token of
    // OnInterstitialAdClosed. A swapped pair would still compile, but would pass each notification
    // the other's token.
    auto token = _adEventTokens.begin();
    ads.OnInterstitialAdOpened.Unsubscribe(*token++);
    ads.OnInterstitialAdShowFailed.Unsubscribe(*token++);
    ads.OnInterstitialAdShowSucceeded.Unsubscribe(*token++);
    ads.OnInterstitialAdClosed.Unsubscribe(*token++);
    ads.OnRewardedVideoAdOpened.Unsubscribe(*token++);
    ads.OnRewardedVideoAdShowFailed.Unsubscribe(*token++);
    ads.OnRewardedVideoAdRewarded.Unsubscribe(*token++);
    ads.OnBannerAdLoaded.Unsubscribe(*token++);
    ads.OnImpressionSuccess.Unsubscribe(*token++);
    ads.OnRewardedVideoAdClicked.Unsubscribe(*token++);
    ads.OnInterstitialAdClicked.Unsubscribe(*token++);
    ads.OnRewardedVideoAdClosed.Unsubscribe(*token++);
}

void Venmarro::NotifyInterstitialAdSucceeded() {
    ReportAdEvent(AdAction::Show, AdType::Interstitial, InterstitialPlacement());
}

void Venmarro::NotifyInterstitialAdClosedEvent() { Services::Ads().LoadInterstitial(); }

// The placement sent by the mediation is ignored; the report carries the one AdsManager stored,
// which is empty until a rewarded video has been requested outside development mode.
void Venmarro::NotifyRewardedAdSucceeded(const std::string& /*placement*/) {
    ReportAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, RewardedPlacement());
}

void Venmarro::RewardedVideoAdClickedEvent(const std::string& /*placement*/) {
    ReportAdEvent(AdAction::Clicked, AdType::RewardedVideo, RewardedPlacement());
}

void Venmarro::InterstitialAdClickedEvent() {
    ReportAdEvent(AdAction::Clicked, AdType::Interstitial, InterstitialPlacement());
}

}  // namespace VenmarroSDK
