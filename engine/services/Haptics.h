#pragma once
// Haptic feedback presets, and a local implementation that records every play.
#include <algorithm>
#include <vector>

enum class HapticPreset { Selection, LightImpact, MediumImpact, HeavyImpact };

class IHaptics {
public:
    virtual ~IHaptics() = default;

    virtual void Play(HapticPreset preset) = 0;
};

class RecordingHaptics : public IHaptics {
public:
    void Play(HapticPreset preset) override { _plays.push_back(preset); }

    /// Every play, in order.
    const std::vector<HapticPreset>& Plays() const { return _plays; }
    int Count(HapticPreset preset) const { return static_cast<int>(std::ranges::count(_plays, preset)); }
    void Clear() { _plays.clear(); }

private:
    std::vector<HapticPreset> _plays;
};
