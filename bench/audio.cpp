// The main thread's cost of audio per frame: one frame's worth of the mix (1/60 s at 48 kHz) with 16 voices
// playing, pitched as the detector's beeps are; and the start-up cost of making every sound of the game.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/Mixer.h"
#include "game/core/GameAudio.h"

namespace {

constexpr size_t kFrameSamples = 48000 / 60;

void BM_MixOneFrameSixteenVoices(benchmark::State& state) {
    Mixer mixer;
    GameAudio::LoadSounds(mixer);
    std::vector<float> out(kFrameSamples * 2);
    const char* names[] = {"Surf", "BusEngine", "ChestFanfare", "Fanfare", "Register", "Register", "Purchase",
                           "Coin", "Coin", "Coin", "Coin", "Whoosh", "Scoop", "Scoop", "Scoop", "Hole"};
    auto refill = [&] {
        for (size_t i = 0; mixer.VoiceCount() < Mixer::kMaxVoices; ++i) {
            mixer.Play(names[i % std::size(names)], 0.9f + 0.02f * static_cast<float>(i % 10));
        }
    };
    refill();
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrameSamples);
        benchmark::DoNotOptimize(out.data());
        state.PauseTiming();
        refill();  // short sounds end: keep all sixteen playing
        state.ResumeTiming();
    }
    state.counters["voices"] = static_cast<double>(mixer.VoiceCount());
}
BENCHMARK(BM_MixOneFrameSixteenVoices)->Unit(benchmark::kMicrosecond);

void BM_MakeEverySound(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GameAudio::MakeSounds(Mixer::kDefaultRate));
}
BENCHMARK(BM_MakeEverySound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
