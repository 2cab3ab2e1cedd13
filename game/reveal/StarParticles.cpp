/*
 * Animates a set of star images from one running clock. Play resets the clock and shows the stars,
 * Update advances it, and Place works out each star's whole look from the clock and its index. No
 * star keeps a state of its own, apart from the base colour remembered in Play.
 */
#include "game/reveal/StarParticles.h"

#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Clock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kTau = 6.2831853f;

/// A fixed value in [0, 1] for a star's cycle.
float Hash01(uint32_t star, uint32_t cycle) {
    // The same star and cycle give the same value, so a direction holds for a whole cycle without
    // being stored. Unsigned arithmetic wraps by definition, and 24 bits fit a float exactly.
    uint32_t h = star * 0x9E3779B1u ^ (cycle + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

}  // namespace

void StarParticles::Play() {
    // Read again only when the number of stars changes: Place overwrites the images' colours, so a
    // later reading would pick up a faded one.
    if (_colors.size() != stars.size()) {
        _colors.clear();
        for (const Handle<Image>& star : stars) _colors.push_back(star ? star->color : Color::White());
    }
    _time = 0.f;
    _playing = true;
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        if (Image* star = stars[static_cast<size_t>(i)].Get()) {
            star->gameObject().SetActive(true);
            Place(*star, i);
        }
    }
}

void StarParticles::Stop() {
    _playing = false;
    for (const Handle<Image>& star : stars) {
        if (star) star->gameObject().SetActive(false);
    }
}

void StarParticles::Update() {
    if (!_playing) return;
    _time += Clock::DeltaTime();
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        if (Image* star = stars[static_cast<size_t>(i)].Get()) Place(*star, i);
    }
}

// Star i runs a cycle of `lifetime` seconds, offset from its neighbours; every cycle takes a new direction.
void StarParticles::Place(Image& star, int index) const {
    const float count = static_cast<float>(stars.size());
    // With 4 stars and a lifetime of 1.6 s the offsets are 0, 0.4, 0.8 and 1.2 s. At time 1, star
    // 2 has clock 1.8: cycle 1, age 0.125.
    const float clock = _time + lifetime * static_cast<float>(index) / count;
    const float cycle = std::floor(clock / lifetime);
    const float age = (clock - cycle * lifetime) / lifetime;
    const auto seed = static_cast<uint32_t>(index);
    const auto round = static_cast<uint32_t>(cycle);
    const float angle = Hash01(seed, round) * kTau;
    // Ranges from 0.6 to 1.2; the shifted seed keeps size from following direction.
    const float size = 0.6f + 0.6f * Hash01(seed + 101u, round);
    // Half a sine wave: 0 at both ends of the cycle and 1 in the middle, so the jump to a new
    // direction happens unseen.
    const float swell = std::sin(age * kTau * 0.5f);

    if (RectTransform* rect = star.rectTransform()) {
        const float distance = innerRadius + (outerRadius - innerRadius) * age;
        rect->anchoredPosition = Vector2{std::cos(angle), std::sin(angle)} * distance;
    }
    star.transform().SetLocalScale(Vector3{size * swell, size * swell, 1.f});
    star.transform().SetLocalEulerAngles({0.f, 0.f, spin * age * lifetime});
    Color color = _colors[static_cast<size_t>(index)];
    color.a *= swell;
    star.color = color;
}
