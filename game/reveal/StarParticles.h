#pragma once
// A star effect on a canvas: while it plays, stars appear near the middle of its rectangle one after another,
// drift outwards, twinkle and fade. Its own generator places them, so the game's random sequence is untouched.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

class Image;

class StarParticles : public Component {
public:
    /// Children of this object's rectangle, each running its own cycle.
    std::vector<Handle<Image>> stars;
    /// Seconds from a star's appearance to its fading out.
    float lifetime = 1.6f;
    /// Distances from the middle, in canvas units, at which a star appears and fades.
    float innerRadius = 140.f;
    float outerRadius = 480.f;
    /// Turns a second, in degrees.
    float spin = 120.f;

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }

protected:
    void Update() override;

private:
    void Place(Image& star, int index) const;

    bool _playing = false;
    float _time = 0.f;
    std::vector<Color> _colors;  // each star's colour as the scene sets it
};
