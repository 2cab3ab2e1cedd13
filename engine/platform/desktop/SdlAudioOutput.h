#pragma once
// The mixer's output on SDL's own audio device: 48 kHz stereo float, fed from the main thread through SDL's
// queue, a few frames ahead. SDL_AUDIODRIVER=disk writes the same mix to a file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

class SdlAudioOutput : public IAudioOutput {
public:
    /// Opens the default device at the mixer's rate; nullptr (and why, in `error`) when there is none.
    static std::unique_ptr<SdlAudioOutput> Open(int sampleRate, std::string* error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Pump(Mixer& mixer) override;

private:
    SdlAudioOutput(uint32_t device, int rate) : _device(device), _rate(rate) {}

    uint32_t _device;
    int _rate;
    std::vector<float> _buffer;
};
