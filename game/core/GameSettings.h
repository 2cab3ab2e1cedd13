#pragma once
// The player's settings, saved under "Sound" and "Vibration" (1 on, 0 off; absent or any other value is on).
// Setting one applies it at once: the mixer's master switch, and the haptics (gamepad rumble included).
class GameSettings {
public:
    static bool Sound();
    static bool Vibration();
    static void SetSound(bool on);
    static void SetVibration(bool on);
    /// Applies the saved settings (at start-up).
    static void Apply();
};
