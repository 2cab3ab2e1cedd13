#pragma once
// Haptics on the desktop: a connected gamepad rumbles for each preset, stronger and longer from Selection to
// HeavyImpact. Every play is still recorded, with or without a gamepad.
#include <cstdint>

#include "engine/services/Haptics.h"

struct _SDL_GameController;

class GamepadHaptics : public RecordingHaptics {
public:
    struct Rumble {
        uint16_t lowFrequency;   // 0 to 0xFFFF
        uint16_t highFrequency;  // 0 to 0xFFFF
        uint32_t milliseconds;
    };
    static Rumble RumbleOf(HapticPreset preset);

    /// Starts SDL's game controller support; without it every play is only recorded.
    GamepadHaptics();
    ~GamepadHaptics() override;
    GamepadHaptics(const GamepadHaptics&) = delete;
    GamepadHaptics& operator=(const GamepadHaptics&) = delete;

    void Play(HapticPreset preset) override;

private:
    /// The open gamepad, opening the first connected one when there is none or it was unplugged.
    _SDL_GameController* Gamepad();

    bool _controllersReady = false;
    _SDL_GameController* _gamepad = nullptr;
};
