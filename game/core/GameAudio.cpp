/*
 * Synthesises the game's sounds in code and plays them by name through the current Mixer.
 * LoadSounds has MakeSounds build the whole list apart from the mixer; the four Make functions
 * fill buffers, mix tones and noise into them and hand them to Maker::Add, which levels and stores
 * them. Play, Stop and SetPaused do nothing without a mixer. Ambience uses the same calls to keep
 * the surf running and to sound gulls at varying intervals.
 */
#include "game/core/GameAudio.h"

#include <cmath>
#include <future>
#include <numbers>

#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "engine/core/Clock.h"

namespace GameAudio {

namespace {

using Synth::Wave;

struct Maker {
    std::vector<Sound>& sounds;
    int rate;

    std::vector<float> Buffer(float seconds) const { return Synth::Silence(rate, seconds); }
    void Tone(std::vector<float>& b, float start, float seconds, float from, float to, float gain,
              Wave wave = Wave::Sine, float attack = 0.005f) const {
        Synth::AddTone(b, rate, start, seconds, from, to, gain, wave, attack);
    }
    void Noise(std::vector<float>& b, float start, float seconds, float cutoff, float gain, float attack = 0.005f,
               uint32_t seed = 1) const {
        Synth::AddNoise(b, rate, start, seconds, cutoff, gain, attack, seed);
    }
    void Add(const char* name, std::vector<float> samples, float peak, float volume, int maxVoices = 3,
             bool loop = false) const {
        // Levelled to the peak after all layers are mixed, so the layers' gains matter only
        // relative to each other; loudness in play is the separate volume.
        Synth::Normalise(samples, peak);
        sounds.push_back({name, std::move(samples), volume, maxVoices, loop});
    }
};

// Notes, in Hz.
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, C6 = 1046.5f, E6 = 1318.5f, G6 = 1568.f, G4 = 392.f;
constexpr float B5 = 987.77f, E7 = 2637.f, B6 = 1975.5f;

void MakeHunt(const Maker& m) {
    // The detector's pulse: short and pure, pitched by the caller.
    auto beep = m.Buffer(0.07f);
    m.Tone(beep, 0, 0.07f, 880, 880, 1, Wave::Sine, 0.003f);
    m.Tone(beep, 0, 0.07f, 1760, 1760, 0.2f, Wave::Sine, 0.003f);
    m.Add("Beep", std::move(beep), 0.9f, 0.45f, 2);

    auto dig = m.Buffer(0.3f);
    m.Tone(dig, 0, 0.12f, E6, E6, 1, Wave::Triangle);
    m.Tone(dig, 0.12f, 0.18f, G6, G6, 1, Wave::Triangle);
    m.Add("DigTone", std::move(dig), 0.9f, 0.45f, 1);

    auto scoop = m.Buffer(0.2f);
    m.Noise(scoop, 0, 0.2f, 1400, 1, 0.01f, 7);
    m.Tone(scoop, 0, 0.12f, 160, 70, 0.6f);
    m.Add("Scoop", std::move(scoop), 0.9f, 0.5f, 3);

    auto hole = m.Buffer(0.35f);
    m.Tone(hole, 0, 0.35f, 110, 45, 1);
    m.Noise(hole, 0, 0.25f, 500, 0.6f, 0.005f, 11);
    m.Add("Hole", std::move(hole), 0.9f, 0.6f, 1);
}

void MakeReveal(const Maker& m) {
    auto fanfare = m.Buffer(0.9f);
    const float notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        // Notes start 0.12 s apart and last 0.14 s, so they overlap slightly; the fourth starts at
        // 0.36 s and its 0.5 s end at 0.86 s, inside the 0.9 s buffer.
        const float length = i == 3 ? 0.5f : 0.14f;
        m.Tone(fanfare, 0.12f * static_cast<float>(i), length, notes[i], notes[i], 1, Wave::Triangle);
        m.Tone(fanfare, 0.12f * static_cast<float>(i), length, notes[i] * 2, notes[i] * 2, 0.25f);
    }
    m.Add("Fanfare", std::move(fanfare), 0.9f, 0.5f, 1);

    // A chest: lower, longer, with a sparkle on top.
    auto chest = m.Buffer(1.3f);
    const float chestNotes[] = {G4, C5, E5, G5, C6};
    for (int i = 0; i < 5; ++i) {
        const float length = i == 4 ? 0.7f : 0.16f;
        m.Tone(chest, 0.14f * static_cast<float>(i), length, chestNotes[i], chestNotes[i], 1, Wave::Square);
        m.Tone(chest, 0.14f * static_cast<float>(i), length, chestNotes[i] / 2, chestNotes[i] / 2, 0.5f, Wave::Triangle);
    }
    // Six short notes step down from 2637 to 1887 Hz, the last from 0.95 to 1.15 s, over the held
    // final note.
    for (int i = 0; i < 6; ++i) m.Tone(chest, 0.6f + 0.07f * static_cast<float>(i), 0.2f, E7 - 150.f * i, E7 - 150.f * i, 0.25f);
    m.Add("ChestFanfare", std::move(chest), 0.85f, 0.45f, 1);

    auto whoosh = m.Buffer(0.45f);
    // The cutoff climbs from 600 to 4100 Hz over six overlapping bursts, and the last ends at 0.25
    // + 0.2 = 0.45 s, the buffer's length. Separate seeds give each burst its own noise.
    for (int i = 0; i < 6; ++i) {
        m.Noise(whoosh, 0.05f * static_cast<float>(i), 0.2f, 600.f + 700.f * static_cast<float>(i), 0.8f, 0.08f,
                static_cast<uint32_t>(20 + i));
    }
    m.Add("Whoosh", std::move(whoosh), 0.9f, 0.5f, 1);
}

void MakeTrade(const Maker& m) {
    auto coin = m.Buffer(0.22f);
    m.Tone(coin, 0, 0.07f, B5 * 2, B5 * 2, 0.8f, Wave::Square, 0.002f);
    m.Tone(coin, 0.06f, 0.16f, E7, E7, 0.8f, Wave::Square, 0.002f);
    m.Add("Coin", std::move(coin), 0.8f, 0.25f, 4);

    auto register_ = m.Buffer(0.5f);
    m.Noise(register_, 0, 0.05f, 5000, 1, 0.001f, 3);
    m.Tone(register_, 0.04f, 0.45f, B6, B6, 0.7f);
    m.Tone(register_, 0.04f, 0.45f, E7, E7, 0.5f);
    m.Add("Register", std::move(register_), 0.9f, 0.45f, 2);

    auto purchase = m.Buffer(0.7f);
    m.Tone(purchase, 0, 0.5f, C6, C6, 1);
    m.Tone(purchase, 0.08f, 0.5f, E6, E6, 1);
    m.Tone(purchase, 0.16f, 0.5f, G6, G6, 1);
    m.Add("Purchase", std::move(purchase), 0.9f, 0.45f, 1);

    auto refused = m.Buffer(0.32f);
    m.Tone(refused, 0, 0.12f, 196, 185, 1, Wave::Square);
    m.Tone(refused, 0.16f, 0.16f, 165, 150, 1, Wave::Square);
    m.Add("Refused", std::move(refused), 0.8f, 0.35f, 1);

    auto click = m.Buffer(0.04f);
    m.Tone(click, 0, 0.04f, 1800, 1200, 1, Wave::Sine, 0.001f);
    m.Add("Click", std::move(click), 0.8f, 0.35f, 2);
}

void MakeBeach(const Maker& m) {
    auto engine = m.Buffer(2.4f);
    m.Tone(engine, 0, 2.4f, 48, 62, 1, Wave::Saw, 0.3f);
    // Both ends are double those of the saw, which keeps the two an octave apart.
    m.Tone(engine, 0, 2.4f, 96, 124, 0.4f, Wave::Square, 0.3f);
    m.Noise(engine, 0, 2.4f, 250, 0.8f, 0.3f, 5);
    m.Add("BusEngine", std::move(engine), 0.8f, 0.35f, 1);

    auto doors = m.Buffer(0.5f);
    m.Noise(doors, 0, 0.4f, 3000, 0.8f, 0.02f, 9);
    m.Tone(doors, 0.38f, 0.12f, 140, 90, 1);
    m.Add("BusDoors", std::move(doors), 0.8f, 0.35f, 1);

    // The surf: filtered noise swelling twice per loop; the swell is periodic, so the loop is seamless.
    constexpr float kSurfSeconds = 5.f;
    auto surf = m.Buffer(kSurfSeconds);
    // The noise is asked for one second past the loop and without an attack, so that no fade at
    // either end breaks the seam.
    Synth::AddNoise(surf, m.rate, 0, kSurfSeconds + 1, 700, 1, 0.f, 13);
    Synth::AddNoise(surf, m.rate, 0, kSurfSeconds + 1, 2500, 0.3f, 0.f, 17);
    for (size_t i = 0; i < surf.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(m.rate);
        // Squaring the sine halves its period: the gain is 0.4 at 0 s, 1 at 1.25 s, and 0.4 again
        // at 2.5 s and at the loop's end.
        const float swell = std::sin(2.f * std::numbers::pi_v<float> * t / kSurfSeconds);
        surf[i] *= 0.4f + 0.6f * swell * swell;
    }
    m.Add("Surf", std::move(surf), 0.8f, 0.18f, 1, true);

    auto gull = m.Buffer(0.6f);
    m.Tone(gull, 0, 0.22f, 1500, 1100, 1, Wave::Triangle, 0.03f);
    m.Tone(gull, 0.26f, 0.3f, 1600, 1000, 1, Wave::Triangle, 0.03f);
    m.Add("Gull", std::move(gull), 0.8f, 0.12f, 1);
}

}  // namespace

std::vector<Sound> MakeSounds(int rate) {
    std::vector<Sound> sounds;
    const Maker maker{sounds, rate};
    MakeHunt(maker);
    MakeReveal(maker);
    MakeTrade(maker);
    MakeBeach(maker);
    return sounds;
}

void LoadSounds(Mixer& mixer) {
#ifdef __EMSCRIPTEN__
    constexpr auto kPolicy = std::launch::deferred;  // no threads in the browser: made when first needed
#else
    constexpr auto kPolicy = std::launch::async;
#endif
    // The sample rate is read here, on the calling thread, and MakeSounds itself touches no mixer.
    // The future goes to the mixer, since one from std::async that is dropped blocks until its
    // work is done.
    mixer.AddLater(std::async(kPolicy, MakeSounds, mixer.SampleRate()));
}

int Play(std::string_view name, float pitch, float gain) {
    Mixer* mixer = Mixer::Current();
    return mixer ? mixer->Play(name, pitch, gain) : 0;
}

void Stop(int voice) {
    if (Mixer* mixer = Mixer::Current()) mixer->Stop(voice);
}

void SetPaused(bool paused) {
    if (Mixer* mixer = Mixer::Current()) mixer->SetPaused(paused);
}

}  // namespace GameAudio

void Ambience::Start() { _surf = GameAudio::Play("Surf"); }

void Ambience::Update() {
    _nextGull -= Clock::DeltaTime();
    if (_nextGull > 0) return;
    // The state wraps at 32 bits; its upper 24 bits divided by 2^24 give a draw from 0 up to but
    // not including 1. A draw of 0.5 puts the next gull 11.5 s away and plays this one at pitch 1.
    _seed = _seed * 1664525u + 1013904223u;
    const float draw = static_cast<float>(_seed >> 8) / static_cast<float>(1u << 24);
    _nextGull = 7.f + 9.f * draw;
    GameAudio::Play("Gull", 0.9f + 0.2f * draw);
}

// The surf loops, so it would play on without this.
void Ambience::OnDestroy() { GameAudio::Stop(_surf); }
