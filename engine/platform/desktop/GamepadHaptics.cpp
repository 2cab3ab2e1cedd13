/*
 * Records each haptic preset and also rumbles a gamepad through SDL when one can be opened. The
 * gamepad is looked up at play time, so one plugged in later is found by the next play. The handle
 * stays open between plays and is closed when its gamepad is found detached or on destruction.
 */
#include "engine/platform/desktop/GamepadHaptics.h"

#include <SDL.h>

GamepadHaptics::Rumble GamepadHaptics::RumbleOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return {0x0000, 0x3000, 20};
        case HapticPreset::LightImpact: return {0x2000, 0x5000, 40};
        case HapticPreset::MediumImpact: return {0x5000, 0x8000, 70};
        case HapticPreset::HeavyImpact: return {0xA000, 0xD000, 110};
    }
    return {0, 0, 0};
}

GamepadHaptics::GamepadHaptics() { _controllersReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

// After an SDL_Quit the gamepad is closed already.
GamepadHaptics::~GamepadHaptics() {
    if (!_controllersReady || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    if (_gamepad) SDL_GameControllerClose(_gamepad);
    // SDL counts subsystem starts, so this gives back just the one taken in the constructor.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadHaptics::Play(HapticPreset preset) {
    RecordingHaptics::Play(preset);
    if (SDL_GameController* gamepad = Gamepad()) {
        const Rumble rumble = RumbleOf(preset);
        SDL_GameControllerRumble(gamepad, rumble.lowFrequency, rumble.highFrequency, rumble.milliseconds);
    }
}

SDL_GameController* GamepadHaptics::Gamepad() {
    if (!_controllersReady) return nullptr;
    if (_gamepad && SDL_GameControllerGetAttached(_gamepad)) return _gamepad;
    if (_gamepad) {
        SDL_GameControllerClose(_gamepad);
        _gamepad = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // A failed open leaves _gamepad null and the loop tries the next joystick.
        if (SDL_IsGameController(i) && (_gamepad = SDL_GameControllerOpen(i))) break;
    }
    return _gamepad;
}
