#pragma once
// The game's sounds: made in code at start-up (beside the main thread), played by name through the running mixer. Every folder above
// core plays its cues through here; without a mixer (unit tests) a cue does nothing.
#include <string_view>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/Component.h"

class Mixer;

namespace GameAudio {

/// Synthesises every sound of the game at `rate`.
std::vector<Sound> MakeSounds(int rate);
/// Hands the mixer every sound of the game, made on another thread; the mixer waits for them when it first
/// needs one.
void LoadSounds(Mixer& mixer);
/// Plays a cue; `pitch` 1 is the sound as made. Returns the voice, or 0.
int Play(std::string_view name, float pitch = 1, float gain = 1);
void Stop(int voice);
/// Pauses or resumes all sound.
void SetPaused(bool paused);

}  // namespace GameAudio

/// The sound under everything on the beach: the surf's loop, and a gull now and then.
class Ambience : public Component {
protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int _surf = 0;
    float _nextGull = 4;
    unsigned _seed = 0x5eed;  // its own sequence: the game's random draws stay as they are
};
