#pragma once
// Haptic feedback presets, and a local implementation that counts every play and keeps the latest in order.
#include <array>
#include <cstddef>
#include <vector>

enum class HapticPreset { Selection, LightImpact, MediumImpact, HeavyImpact };

class IHaptics {
public:
    virtual ~IHaptics() = default;

    virtual void Play(HapticPreset preset) = 0;
};

class RecordingHaptics : public IHaptics {
public:
    /// Plays kept in order; older ones are only counted, so hours of play take no more room.
    static constexpr size_t kKeptPlays = 256;

    void Play(HapticPreset preset) override {
        ++_counts[static_cast<size_t>(preset)];
        if (_plays.size() == kKeptPlays) _plays.erase(_plays.begin());
        _plays.push_back(preset);
    }

    /// The latest plays (up to kKeptPlays), oldest first.
    const std::vector<HapticPreset>& Plays() const { return _plays; }
    /// Every play of `preset` since the start or the last Clear.
    int Count(HapticPreset preset) const { return _counts[static_cast<size_t>(preset)]; }
    void Clear() {
        _plays.clear();
        _counts = {};
    }

private:
    std::vector<HapticPreset> _plays;
    std::array<int, 4> _counts{};
};
