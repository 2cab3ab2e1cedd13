#pragma once
// Publishing-account settings: identifiers of the outside services, from "Data/Publisher" and the environment.
#include <string>

struct PublisherSettings {
    std::string mediationAppKey;      // SANDSCAN_MEDIATION_APP_KEY: 9 lowercase hexadecimal digits
    std::string socialAppId;          // SANDSCAN_SOCIAL_APP_ID: 15 decimal digits
    std::string attributionToken;     // SANDSCAN_ATTRIBUTION_TOKEN: 12 lowercase letters or digits
    std::string engineAdNetworkName;  // SANDSCAN_ENGINE_AD_NETWORK: the engine maker's ad network
    std::string mediationSdkName;     // SANDSCAN_MEDIATION_SDK_NAME: reported with analytics ad events

    /// The settings, loaded on first use and kept for the life of the process. Throws AssetError.
    static const PublisherSettings& Get();
    /// Reads the asset "Data/Publisher"; an environment variable that is set and not empty replaces its field.
    /// Throws AssetError when a field is missing or a value has the wrong shape.
    static PublisherSettings Load();

    /// The metadata key that marks the app as not child-directed for the engine maker's network.
    std::string EngineAdNetworkCoppaKey() const { return engineAdNetworkName + "_coppa"; }
};
