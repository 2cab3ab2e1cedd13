#pragma once
// The mixer: named sounds, up to 16 voices, a master switch and a pause. It mixes on the main thread into
// whatever output is attached (the desktop's SDL device); without one it still advances its voices and records
// what it plays, so headless runs and tests can see the sound a player would hear.
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/World.h"

class Mixer;

/// Where the mix goes. Pump is called once per frame and takes as many samples as the device needs.
class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    virtual void Pump(Mixer& mixer) = 0;
};

class Mixer : public Subsystem {
public:
    static constexpr int kDefaultRate = 48000;
    static constexpr size_t kMaxVoices = 16;
    static constexpr size_t kHistorySize = 32;

    struct Played {
        std::string name;
        int frame;
    };

    explicit Mixer(int sampleRate = kDefaultRate);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// Adds the mixer to the world (once); it pumps its output after each frame.
    static Mixer& Install(World& world);
    /// The mixer of the running world, or nullptr.
    static Mixer* Current() { return _current; }

    int SampleRate() const { return _rate; }
    /// Adds or replaces the sound of that name.
    void Add(Sound sound);
    /// Adds sounds still being made (on another thread, so start-up need not wait for them); they join the
    /// mixer, in order, the first time a sound is added or looked up, waiting for them if need be.
    void AddLater(std::future<std::vector<Sound>> sounds);
    const Sound* Find(std::string_view name);

    /// Starts the sound at `pitch` (1 as made, 2 an octave up) and `gain`; returns a voice id, or 0 when the
    /// sound is unknown or a one-shot asked for while sound is off. Loops play on, muted, while sound is off.
    int Play(std::string_view name, float pitch = 1, float gain = 1);
    void Stop(int voice);
    bool IsPlaying(int voice) const;
    size_t VoiceCount() const { return _voices.size(); }

    /// Sound on or off; the change is heard within a few milliseconds.
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool Enabled() const { return _enabled; }
    /// Pausing holds every voice playing where it is; sounds started while paused (the menu's clicks) play.
    void SetPaused(bool paused);
    bool Paused() const { return _paused; }

    /// The output, still opening (on another thread, so start-up need not wait for the device); until it is
    /// there the voices wait where they are, so nothing started meanwhile goes unheard. nullptr: no device.
    void SetOutputLater(std::future<std::unique_ptr<IAudioOutput>> output);
    IAudioOutput* Output() const { return _output.get(); }
    /// Once a frame: feeds the output, or without one advances the voices by the frame's `seconds`.
    void Pump(float seconds);

    /// Mixes `frames` stereo frames (interleaved left, right) and advances the voices. Never above ±1.
    void Mix(float* stereo, size_t frames);
    /// The last 32 sounds started, oldest first.
    const std::deque<Played>& History() const { return _history; }

private:
    struct Voice {
        int id;
        const Sound* sound;
        double position;
        float step;
        float gain;
        bool held = false;
    };
    void AdvanceHeadless(float seconds);
    void TakeLaterSounds();

    static inline Mixer* _current = nullptr;

    int _rate;
    std::vector<std::unique_ptr<Sound>> _sounds;
    std::vector<std::future<std::vector<Sound>>> _later;
    std::vector<Voice> _voices;
    std::deque<Played> _history;
    std::vector<float> _scratch;
    std::unique_ptr<IAudioOutput> _output;
    std::future<std::unique_ptr<IAudioOutput>> _openingOutput;
    int _nextVoice = 1;
    float _master = 1;  // follows _enabled smoothly
    bool _enabled = true;
    bool _paused = false;
};
