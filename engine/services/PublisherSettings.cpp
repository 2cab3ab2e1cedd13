/*
 * Fills the settings from a table that gives each field its asset name, environment variable,
 * target member and allowed shape. One loop handles every row: a non-empty environment variable
 * wins, otherwise the asset's value is used, and both must pass the same shape check. Get keeps
 * the first successful result.
 */
#include "engine/services/PublisherSettings.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/storage/Resources.h"

namespace {

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLowerAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z'); }
bool IsAlnum(char c) { return IsLowerAlnum(c) || (c >= 'A' && c <= 'Z'); }

struct Field {
    const char* name;
    const char* environment;
    // A pointer to member lets the loop in Load assign any field without code of its own.
    std::string PublisherSettings::*member;
    size_t length;  // 0: any length but empty
    bool (*isAllowed)(char);
    // Only the wording for error messages. The check itself uses `length` and `isAllowed`, so all
    // three must change together.
    const char* shape;
};

constexpr Field kFields[] = {
    {"mediationAppKey", "SANDSCAN_MEDIATION_APP_KEY", &PublisherSettings::mediationAppKey, 9, IsLowerHex,
     "9 lowercase hexadecimal digits"},
    {"socialAppId", "SANDSCAN_SOCIAL_APP_ID", &PublisherSettings::socialAppId, 15, IsDigit, "15 decimal digits"},
    {"attributionToken", "SANDSCAN_ATTRIBUTION_TOKEN", &PublisherSettings::attributionToken, 12, IsLowerAlnum,
     "12 lowercase letters or digits"},
    {"engineAdNetworkName", "SANDSCAN_ENGINE_AD_NETWORK", &PublisherSettings::engineAdNetworkName, 0, IsAlnum,
     "a name of letters and digits"},
    {"mediationSdkName", "SANDSCAN_MEDIATION_SDK_NAME", &PublisherSettings::mediationSdkName, 0, IsAlnum,
     "a name of letters and digits"},
};

bool HasShape(const Field& field, std::string_view value) {
    // With length 9, a value of 8 or 10 characters is refused whatever it contains. With length 0,
    // one character is enough.
    const bool lengthFits = field.length == 0 ? !value.empty() : value.size() == field.length;
    return lengthFits && std::ranges::all_of(value, field.isAllowed);
}

}  // namespace

const PublisherSettings& PublisherSettings::Get() {
    // If Load throws, the static stays uninitialised and the next call tries again. After a
    // success, later changes to the environment are not seen.
    static const PublisherSettings settings = Load();
    return settings;
}

PublisherSettings PublisherSettings::Load() {
    // Read before the environment is consulted, so the asset is needed even when variables supply
    // every field.
    const AssetReader asset = Resources::Read("Data/Publisher");
    PublisherSettings settings;
    for (const Field& field : kFields) {
        const char* fromEnvironment = std::getenv(field.environment);
        if (fromEnvironment && *fromEnvironment) {
            // The error names the variable and the expected shape but leaves out the value. A
            // malformed variable does not fall back to the asset.
            if (!HasShape(field, fromEnvironment))
                throw AssetError(std::string("environment variable ") + field.environment + ": expected " +
                                 field.shape);
            settings.*field.member = fromEnvironment;
        } else {
            const AssetReader value = asset[field.name];
            settings.*field.member = value.String();
            if (!HasShape(field, settings.*field.member)) value.Fail(std::string("expected ") + field.shape);
        }
    }
    return settings;
}
