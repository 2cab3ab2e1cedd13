/*
 * Each setter stores the choice first and then passes it to the running mixer or the haptics
 * service. The getters keep no copy and read the store on each call. Without a current mixer a
 * sound choice is only stored, until Apply runs with one.
 */
#include "game/core/GameSettings.h"

#include "engine/audio/Mixer.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"

namespace {

constexpr const char* kSound = "Sound";
constexpr const char* kVibration = "Vibration";

/// Off only for a stored 0; anything else, or nothing, is on.
bool Stored(const char* key) { return PlayerPrefs::GetInt(key, 1) != 0; }

}  // namespace

bool GameSettings::Sound() { return Stored(kSound); }
bool GameSettings::Vibration() { return Stored(kVibration); }

void GameSettings::SetSound(bool on) {
    PlayerPrefs::SetInt(kSound, on ? 1 : 0);
    if (Mixer* mixer = Mixer::Current()) mixer->SetEnabled(on);
}

void GameSettings::SetVibration(bool on) {
    PlayerPrefs::SetInt(kVibration, on ? 1 : 0);
    Services::SetHapticsEnabled(on);
}

void GameSettings::Apply() {
    if (Mixer* mixer = Mixer::Current()) mixer->SetEnabled(Sound());
    Services::SetHapticsEnabled(Vibration());
}
