/*
 * Opens an SDL audio device and keeps its queue topped up with samples from the mixer. Open starts
 * playback on an empty queue, and from then on Pump is what fills it, so calls further apart than
 * kLeadSeconds can let it run dry.
 */
#include "engine/platform/desktop/SdlAudioOutput.h"

#include <SDL.h>

namespace {

constexpr int kChannels = 2;
constexpr float kLeadSeconds = 0.08f;  // how far ahead of the device the queue is kept

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int sampleRate, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 512;
    // With no callback set, SDL plays what is queued; with no allowed changes, it converts for the
    // device, so Pump's frame size holds.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(device, sampleRate));
    SDL_PauseAudioDevice(device, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Pump(Mixer& mixer) {
    constexpr Uint32 frameBytes = sizeof(float) * kChannels;
    const Uint32 queued = SDL_GetQueuedAudioSize(_device) / frameBytes;
    const auto lead = static_cast<Uint32>(kLeadSeconds * static_cast<float>(_rate));
    if (queued >= lead) return;
    // At 48000 Hz the lead is 3840 frames: with 1000 queued, 2840 are mixed, which is 5680 floats.
    const size_t frames = lead - queued;
    _buffer.resize(frames * kChannels);
    mixer.Mix(_buffer.data(), frames);
    SDL_QueueAudio(_device, _buffer.data(), static_cast<Uint32>(frames * frameBytes));
}
