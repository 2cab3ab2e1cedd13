#include "game/monetisation/Venmarro.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/services/PublisherSettings.h"
#include "engine/services/Services.h"

namespace VenmarroSDK {

void Venmarro::Awake() { World::Current().DontDestroyOnLoad(&gameObject()); }

void Venmarro::Start() { StartCoroutine(Initialize()); }

Routine Venmarro::Initialize() {
    InitAnalytics();
    InitMediation();
    Services::Social().Init(PublisherSettings::Load().socialAppId, "en_US");
    co_await NextFrame();
    if (OnInitialized) OnInitialized();
}

void Venmarro::InitAnalytics() {
    Services::Analytics().Init();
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
    for (const auto& [key, value] : metaData) ads.SetMetaData(key, value);
    ads.Init(settings.mediationAppKey, {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
    ads.LoadInterstitial();
}

void Venmarro::OnApplicationPause(bool paused) { Services::Ads().OnApplicationPause(paused); }

}  // namespace VenmarroSDK
