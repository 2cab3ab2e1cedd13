#pragma once
// Small synthesis kit for the game's sounds: tones, noise, envelopes, all into one mono buffer.
#include <cstdint>
#include <vector>

namespace Synth {

enum class Wave { Sine, Triangle, Square, Saw };

/// A buffer of `seconds` of silence at `rate`.
std::vector<float> Silence(int rate, float seconds);
/// Adds a tone from `start` seconds for `seconds`, its frequency gliding from `from` to `to` Hz, under an
/// attack/decay envelope (attack in seconds, then an exponential decay to the end).
void AddTone(std::vector<float>& buffer, int rate, float start, float seconds, float from, float to, float gain,
             Wave wave = Wave::Sine, float attack = 0.005f);
/// Adds noise through a one-pole low-pass (cutoff in Hz), shaped by the same envelope as AddTone.
void AddNoise(std::vector<float>& buffer, int rate, float start, float seconds, float cutoff, float gain,
              float attack = 0.005f, uint32_t seed = 1);
/// Scales the buffer so its peak is `peak`.
void Normalise(std::vector<float>& buffer, float peak);

}  // namespace Synth
