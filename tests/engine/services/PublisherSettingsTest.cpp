/*
 * Checks how PublisherSettings::Load combines the settings file under the resource root with
 * environment variables, and how it reports a value of the wrong shape. Tests override fields
 * through a scoped guard or swap the root for a scratch directory; both are shared by the whole
 * process, so they must be undone before the next test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "../storage/ScratchDir.h"
#include "engine/services/PublisherSettings.h"
#include "engine/storage/Resources.h"
#include "support/AssetErrors.h"

namespace {

/// Sets an environment variable for the life of the guard.
class ScopedEnv {
public:
    // The 1 makes setenv replace a value that is already set. The guard keeps only the name
    // pointer, so the name must outlive it, as a string literal does.
    ScopedEnv(const char* name, const char* value) : _name(name) { setenv(name, value, 1); }
    ~ScopedEnv() { unsetenv(_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
};

class PublisherSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(SANDSCAN_ASSETS_DIR); }
    void TearDown() override { Resources::SetRoot(SANDSCAN_ASSETS_DIR); }
};

TEST_F(PublisherSettingsTest, ShippedPlaceholdersHaveTheRightShapes) {
    const PublisherSettings settings = PublisherSettings::Load();
    EXPECT_TRUE(std::regex_match(settings.mediationAppKey, std::regex("[0-9a-f]{9}")));
    EXPECT_TRUE(std::regex_match(settings.socialAppId, std::regex("[0-9]{15}")));
    EXPECT_TRUE(std::regex_match(settings.attributionToken, std::regex("[0-9a-z]{12}")));
    EXPECT_FALSE(settings.engineAdNetworkName.empty());
    EXPECT_FALSE(settings.mediationSdkName.empty());
}

TEST_F(PublisherSettingsTest, EnvironmentOverridesAField) {
    // Loaded before the guards exist, so it holds the values that fields without an override are
    // compared with.
    const PublisherSettings shipped = PublisherSettings::Load();
    const ScopedEnv key("SANDSCAN_MEDIATION_APP_KEY", "abc123def");
    const ScopedEnv network("SANDSCAN_ENGINE_AD_NETWORK", "OtherAds");
    // An empty variable counts as not set: the field keeps its shipped value instead of failing
    // the 15 digit check.
    const ScopedEnv empty("SANDSCAN_SOCIAL_APP_ID", "");
    const PublisherSettings settings = PublisherSettings::Load();
    EXPECT_EQ(settings.mediationAppKey, "abc123def");
    EXPECT_EQ(settings.EngineAdNetworkCoppaKey(), "OtherAds_coppa");
    EXPECT_EQ(settings.socialAppId, shipped.socialAppId);
    EXPECT_EQ(settings.attributionToken, shipped.attributionToken);
}

TEST_F(PublisherSettingsTest, WrongShapeNamesWhereTheValueCameFrom) {
    {
        // The length is right and only the upper case breaks the rule. The block ends the override
        // before the file is tested; otherwise it would still be in force there.
        const ScopedEnv key("SANDSCAN_MEDIATION_APP_KEY", "ABC123DEF");
        EXPECT_EQ(AssetErrorOf([] { PublisherSettings::Load(); }),
                  "environment variable SANDSCAN_MEDIATION_APP_KEY: expected 9 lowercase hexadecimal digits");
    }
    ScratchDir dir;
    // Only socialAppId is malformed, with five digits instead of fifteen, so the message must name
    // this file and that field.
    dir.Write("Data/Publisher.json", R"({"mediationAppKey": "000000000", "socialAppId": "12345",
        "attributionToken": "placeholder0", "engineAdNetworkName": "EngineAds",
        "mediationSdkName": "LocalMediation"})");
    Resources::SetRoot(dir.path());
    EXPECT_EQ(AssetErrorOf([] { PublisherSettings::Load(); }),
              (dir.path() / "Data/Publisher.json").string() + ": field 'socialAppId': expected 15 decimal digits");
}

}  // namespace
