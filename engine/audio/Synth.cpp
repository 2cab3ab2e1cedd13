/*
 * Builds sounds by summing parts into one mono buffer. Silence makes the buffer, AddTone and
 * AddNoise add to what is there, and Normalise scales the sum, so it belongs after the last part.
 * Parts may overlap; whatever falls beyond the buffer's end is cut, as the buffer never grows.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Synth {

namespace {

// With an attack of 0 the first branch is never taken for t >= 0, so nothing divides by zero.
// Halfway through the decay the level is exp(-2) * 0.5, about 0.07.
float Envelope(float t, float seconds, float attack) {
    if (t < attack) return t / attack;
    const float rest = std::max(seconds - attack, 1e-4f);
    const float x = (t - attack) / rest;
    // Exponential decay that reaches zero at the end, so nothing clicks.
    return std::exp(-4.f * x) * (1.f - x);
}

// Expects a phase from 0 up to 1, one full cycle. The square stops at 0.6 where the others reach
// 1.
float Shape(Wave wave, float phase) {
    switch (wave) {
        case Wave::Sine: return std::sin(2.f * std::numbers::pi_v<float> * phase);
        case Wave::Triangle: return 4.f * std::abs(phase - 0.5f) - 1.f;
        case Wave::Square: return phase < 0.5f ? 0.6f : -0.6f;
        case Wave::Saw: return 2.f * phase - 1.f;
    }
    return 0;
}

/// The range of samples a part covers, clipped to the buffer.
std::pair<size_t, size_t> Span(const std::vector<float>& buffer, int rate, float start, float seconds) {
    const auto first = std::min(buffer.size(), static_cast<size_t>(std::max(start, 0.f) * static_cast<float>(rate)));
    const auto count = static_cast<size_t>(std::max(seconds, 0.f) * static_cast<float>(rate));
    return {first, std::min(buffer.size(), first + count)};
}

}  // namespace

std::vector<float> Silence(int rate, float seconds) {
    return std::vector<float>(static_cast<size_t>(std::max(seconds, 0.f) * static_cast<float>(rate)), 0.f);
}

void AddTone(std::vector<float>& buffer, int rate, float start, float seconds, float from, float to, float gain,
             Wave wave, float attack) {
    const auto [first, last] = Span(buffer, rate, start, seconds);
    const float dt = 1.f / static_cast<float>(rate);
    float phase = 0;
    for (size_t i = first; i < last; ++i) {
        const float t = static_cast<float>(i - first) * dt;
        // A span of zero or negative length has no samples, so this division never sees seconds =
        // 0.
        const float frequency = from + (to - from) * (t / seconds);
        buffer[i] += gain * Envelope(t, seconds, attack) * Shape(wave, phase);
        // Phase is accumulated from the current frequency, so a glide bends the pitch without
        // jumps in the wave. Only the fraction is kept, as Shape needs.
        phase += frequency * dt;
        phase -= std::floor(phase);
    }
}

void AddNoise(std::vector<float>& buffer, int rate, float start, float seconds, float cutoff, float gain, float attack,
              uint32_t seed) {
    const auto [first, last] = Span(buffer, rate, start, seconds);
    const float dt = 1.f / static_cast<float>(rate);
    // The share of the gap to the new value closed per sample: a 1000 Hz cutoff at 48000 Hz gives
    // about 0.12. Lower cutoffs give smaller steps and duller noise.
    const float k = 1.f - std::exp(-2.f * std::numbers::pi_v<float> * cutoff * dt);
    // The xorshift below would stay at 0 forever if it started there.
    uint32_t state = seed ? seed : 1;
    float low = 0;
    for (size_t i = first; i < last; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.f - 1.f;
        low += k * (white - low);
        const float t = static_cast<float>(i - first) * dt;
        buffer[i] += gain * Envelope(t, seconds, attack) * low;
    }
}

void Normalise(std::vector<float>& buffer, float peak) {
    float highest = 0;
    for (float s : buffer) highest = std::max(highest, std::abs(s));
    // A silent or empty buffer has no peak to divide by and is left as it is.
    if (highest <= 0) return;
    const float scale = peak / highest;
    for (float& s : buffer) s *= scale;
}

}  // namespace Synth
