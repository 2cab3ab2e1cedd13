#pragma once
// A sound: mono samples at the mixer's rate, made in code (see Synth.h), with how the mixer may play it.
#include <string>
#include <vector>

struct Sound {
    std::string name;
    std::vector<float> samples;  // mono, -1 to 1
    float volume = 1;
    int maxVoices = 3;           // at most this many at once; a new one replaces the oldest
    bool loop = false;
};
