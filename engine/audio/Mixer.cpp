/*
 * Plays named sounds as voices, each a read position moving through a sound's samples. Play
 * appends a voice, and Pump, hooked to run each frame, either lets the output pull samples through
 * Mix or moves the positions on without producing any. Both paths drop one-shots that have run out
 * and wrap loops. Voices hold raw pointers to the stored sounds, so replacing a sound must first
 * remove its voices. The voice list stays in order of starting, and choosing the oldest voice
 * relies on that.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/core/Clock.h"

namespace {

constexpr float kKnee = 0.75f;      // the limiter leaves samples below this alone
constexpr float kCeiling = 0.98f;   // and bends the rest towards this, never reaching it
constexpr float kRampSeconds = 0.01f;

/// Soft limit: linear up to the knee, then bent smoothly towards the ceiling.
float Limit(float x) {
    const float a = std::abs(x);
    if (a <= kKnee) return x;
    const float bent = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
    return x < 0 ? -bent : bent;
}

}  // namespace

Mixer::Mixer(int sampleRate) : _rate(sampleRate > 0 ? sampleRate : kDefaultRate) {
    _voices.reserve(kMaxVoices);
    _current = this;
}

Mixer::~Mixer() {
    // A mixer created later may have taken the slot, and its registration must survive this one's
    // end.
    if (_current == this) _current = nullptr;
}

Mixer& Mixer::Install(World& world) {
    // A second hook would pump the mixer twice a frame, so an installed mixer is returned before
    // one is added. The hook passes unscaled time, which keeps slow motion from slowing the
    // sounds.
    if (auto* existing = world.GetSubsystem<Mixer>()) return *existing;
    auto& mixer = world.AddSubsystem<Mixer>();
    world.AddHook(FrameStage::Render, [&mixer] { mixer.Pump(Clock::UnscaledDeltaTime()); });
    return mixer;
}

void Mixer::Pump(float seconds) {
    if (_openingOutput.valid()) {
        // A deferred one (no threads in the browser) opens here, when first asked for.
        if (_openingOutput.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
        // get() leaves the future invalid, so this block runs once per output. A null result falls
        // through to the headless path below.
        _output = _openingOutput.get();
    }
    if (_output) {
        _output->Pump(*this);
    } else {
        AdvanceHeadless(seconds);
    }
}

void Mixer::Add(Sound sound) {
    // Sounds queued earlier join first, so a sound added now replaces a queued one of the same
    // name, not the other way round.
    TakeLaterSounds();
    for (auto& existing : _sounds) {
        if (existing->name != sound.name) continue;
        // Voices point at the sound: stop those of the one replaced.
        std::erase_if(_voices, [&](const Voice& v) { return v.sound == existing.get(); });
        *existing = std::move(sound);
        return;
    }
    // Each sound has its own allocation, so the pointers held by voices stay good when this vector
    // grows.
    _sounds.push_back(std::make_unique<Sound>(std::move(sound)));
}

void Mixer::AddLater(std::future<std::vector<Sound>> sounds) { _later.push_back(std::move(sounds)); }

void Mixer::TakeLaterSounds() {
    // Swapped out first: Add comes back here.
    auto later = std::exchange(_later, {});
    for (auto& pending : later) {
        for (Sound& sound : pending.get()) Add(std::move(sound));
    }
}

const Sound* Mixer::Find(std::string_view name) {
    TakeLaterSounds();
    for (const auto& sound : _sounds) {
        if (sound->name == name) return sound.get();
    }
    return nullptr;
}

int Mixer::Play(std::string_view name, float pitch, float gain) {
    const Sound* sound = Find(name);
    // Empty sounds are refused because Mix reads samples[index] and the headless path takes a
    // remainder by the length. A loop may start while sound is off, since the master gain mutes it
    // and it is heard once sound returns.
    if (!sound || sound->samples.empty() || (!_enabled && !sound->loop)) return 0;
    // The sound's own limit first, then the mixer's: the oldest voice gives way.
    const auto same = [sound](const Voice& v) { return v.sound == sound; };
    if (std::ranges::count_if(_voices, same) >= std::max(sound->maxVoices, 1)) {
        _voices.erase(std::ranges::find_if(_voices, same));
    }
    if (_voices.size() >= kMaxVoices) {
        // A loop is the bed under everything: drop the oldest one-shot rather than it.
        auto oldest = std::ranges::find_if(_voices, [](const Voice& v) { return !v.sound->loop; });
        _voices.erase(oldest != _voices.end() ? oldest : _voices.begin());
    }
    // Ids start at 1, which leaves 0 free to mean that nothing was started.
    const int id = _nextVoice++;
    // The step is how many samples the voice moves per output frame: pitch 2 skips through at
    // double speed. Gain and volume are multiplied once here, so they stay fixed for the voice's
    // life.
    _voices.push_back({id, sound, 0.0, std::clamp(pitch, 0.125f, 8.f), std::max(gain, 0.f) * sound->volume});
    _history.push_back({sound->name, Clock::FrameCount()});
    if (_history.size() > kHistorySize) _history.pop_front();
    return id;
}

void Mixer::Stop(int voice) {
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

bool Mixer::IsPlaying(int voice) const {
    return std::ranges::any_of(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::SetPaused(bool paused) {
    _paused = paused;
    // Only voices existing at this moment are held. One started during the pause keeps held =
    // false and plays.
    for (Voice& v : _voices) v.held = paused;
}

void Mixer::SetOutputLater(std::future<std::unique_ptr<IAudioOutput>> output) {
    _output = nullptr;
    _openingOutput = std::move(output);
}

void Mixer::Mix(float* stereo, size_t frames) {
    if (_scratch.size() < frames) _scratch.resize(frames);
    std::fill(_scratch.begin(), _scratch.begin() + static_cast<std::ptrdiff_t>(frames), 0.f);
    for (Voice& v : _voices) {
        if (v.held) continue;
        const std::vector<float>& samples = v.sound->samples;
        const auto length = static_cast<double>(samples.size());
        double position = v.position;
        for (size_t i = 0; i < frames; ++i) {
            if (position >= length) {
                if (!v.sound->loop) break;
                position -= length;
            }
            const auto index = static_cast<size_t>(position);
            const float fraction = static_cast<float>(position - static_cast<double>(index));
            const float a = samples[index];
            // Reads between two samples: at position 2.25 with values 0.4 and 0.8 the result is
            // 0.5. Past the last sample a loop blends into its first one, so the seam is smooth,
            // and a one-shot blends into silence.
            const float b = index + 1 < samples.size() ? samples[index + 1] : (v.sound->loop ? samples[0] : 0.f);
            _scratch[i] += v.gain * (a + (b - a) * fraction);
            position += v.step;
        }
        v.position = position;
    }
    // Removal waits until the voice loop is over, as erasing inside it would disturb the
    // iteration.
    std::erase_if(_voices, [](const Voice& v) {
        return !v.sound->loop && v.position >= static_cast<double>(v.sound->samples.size());
    });
    const float target = _enabled ? 1.f : 0.f;
    // The largest master change per frame: at 48000 Hz it is 1/480, so a full switch takes 480
    // frames, or 10 ms, and does not click.
    const float ramp = 1.f / (kRampSeconds * static_cast<float>(_rate));
    for (size_t i = 0; i < frames; ++i) {
        if (_master != target) _master = target > _master ? std::min(target, _master + ramp) : std::max(target, _master - ramp);
        const float s = Limit(_scratch[i] * _master);
        stereo[2 * i] = s;
        stereo[2 * i + 1] = s;
    }
}

void Mixer::AdvanceHeadless(float seconds) {
    const auto frames = static_cast<size_t>(std::max(seconds, 0.f) * static_cast<float>(_rate));
    for (Voice& v : _voices) {
        if (v.held) continue;
        v.position += static_cast<double>(v.step) * static_cast<double>(frames);
        // One update can pass several loop lengths, hence a remainder and not a single
        // subtraction: position 70000 in a loop of 30000 becomes 10000.
        if (v.sound->loop) v.position = std::fmod(v.position, static_cast<double>(v.sound->samples.size()));
    }
    std::erase_if(_voices, [](const Voice& v) {
        return !v.sound->loop && v.position >= static_cast<double>(v.sound->samples.size());
    });
}
