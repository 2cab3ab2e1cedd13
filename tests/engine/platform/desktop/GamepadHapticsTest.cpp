/*
 * Checks the haptics counter and the rumble table without needing a gamepad: plays are counted per
 * preset on a fresh object, and the rumble values come from a static lookup.
 */
#include "engine/platform/desktop/GamepadHaptics.h"

#include <gtest/gtest.h>

namespace {

TEST(GamepadHapticsTest, EveryPlayIsRecordedWithOrWithoutAGamepad) {
    GamepadHaptics haptics;
    haptics.Play(HapticPreset::Selection);
    haptics.Play(HapticPreset::HeavyImpact);
    haptics.Play(HapticPreset::HeavyImpact);
    EXPECT_EQ(haptics.Count(HapticPreset::Selection), 1);
    EXPECT_EQ(haptics.Count(HapticPreset::HeavyImpact), 2);
    EXPECT_EQ(haptics.Count(HapticPreset::MediumImpact), 0);
}

TEST(GamepadHapticsTest, RumbleGrowsStrongerAndLongerFromSelectionToHeavyImpact) {
    const HapticPreset order[] = {HapticPreset::Selection, HapticPreset::LightImpact, HapticPreset::MediumImpact,
                                  HapticPreset::HeavyImpact};
    for (size_t i = 1; i < std::size(order); ++i) {
        const GamepadHaptics::Rumble weaker = GamepadHaptics::RumbleOf(order[i - 1]);
        const GamepadHaptics::Rumble stronger = GamepadHaptics::RumbleOf(order[i]);
        // The two motors are compared by their sum, so one of them may drop between neighbouring
        // presets as long as the total grows.
        EXPECT_LT(weaker.lowFrequency + weaker.highFrequency, stronger.lowFrequency + stronger.highFrequency) << i;
        EXPECT_LT(weaker.milliseconds, stronger.milliseconds) << i;
    }
}

}  // namespace
