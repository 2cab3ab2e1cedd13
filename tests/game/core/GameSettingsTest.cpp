/*
 * Checks that the sound and vibration switches are read from the preferences, applied to the mixer
 * and the haptics service, and written back when changed. Every test gets its own in-memory store,
 * and the services are reset around it.
 */
#include "game/core/GameSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "support/CaseName.h"

namespace {

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::ResetForTests();
        PlayerPrefs::Install(store.get());
    }
    void TearDown() override {
        // Install received only a raw pointer, so it is withdrawn here, before the store member is
        // destroyed.
        PlayerPrefs::Install(nullptr);
        Services::ResetForTests();
    }
    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    Mixer mixer;
};

struct StoredCase {
    std::string name;
    // At most one of number and text is set in the cases below; with neither, the key stays
    // absent.
    std::optional<int> number;
    std::optional<std::string> text;
    bool on;
};

class StoredSettingTest : public GameSettingsTest, public ::testing::WithParamInterface<StoredCase> {};

// A switch is off only if its value reads as the integer 0. Text "0" therefore counts as off,
// while "off" is no number and leaves the switch on.
TEST_P(StoredSettingTest, OnlyAStoredZeroSwitchesOffAndStartUpAppliesIt) {
    const StoredCase& c = GetParam();
    for (const char* key : {"Sound", "Vibration"}) {
        if (c.number) PlayerPrefs::SetInt(key, *c.number);
        if (c.text) PlayerPrefs::SetString(key, *c.text);
    }
    GameSettings::Apply();
    EXPECT_EQ(GameSettings::Sound(), c.on);
    EXPECT_EQ(GameSettings::Vibration(), c.on);
    EXPECT_EQ(mixer.Enabled(), c.on);
    EXPECT_EQ(Services::HapticsEnabled(), c.on);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredSettingTest,
                         ::testing::Values(StoredCase{"absent", std::nullopt, std::nullopt, true},
                                           StoredCase{"zero", 0, std::nullopt, false},
                                           StoredCase{"one", 1, std::nullopt, true},
                                           StoredCase{"two", 2, std::nullopt, true},
                                           StoredCase{"minus one", -1, std::nullopt, true},
                                           StoredCase{"text zero", std::nullopt, "0", false},
                                           StoredCase{"text off", std::nullopt, "off", true}),
                         NamedCase());

TEST_F(GameSettingsTest, SwitchingApplyAtOnceAndIsSaved) {
    // The recorder behind the switch: Services::Haptics() must pass nothing on to it while
    // vibration is off.
    auto& haptics = dynamic_cast<RecordingHaptics&>(Services::InstalledHaptics());
    GameSettings::SetSound(false);
    GameSettings::SetVibration(false);
    EXPECT_FALSE(mixer.Enabled());
    Services::Haptics().Play(HapticPreset::HeavyImpact);
    EXPECT_EQ(haptics.Plays().size(), 0u);
    // The default 9 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 9), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Vibration", 9), 0);

    GameSettings::SetVibration(true);
    Services::Haptics().Play(HapticPreset::HeavyImpact);
    EXPECT_EQ(haptics.Plays().size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("Vibration", 9), 1);
}

}  // namespace
