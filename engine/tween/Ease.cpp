/*
 * Maps linear progress to eased progress through closed-form curves chosen by a switch, holding no
 * state between calls. The ends are pinned first, so each formula sees only progress strictly
 * between 0 and 1. The bounce curves share one helper, which the in and in-out variants mirror or
 * halve.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Four parabolas with the same curvature. Because n equals d squared, the first reaches 1 at t =
// 1/d, and each later one is shifted to its own centre and raised so that it meets its neighbours
// at 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        // The centre of this arc, halfway between 1/d and 2/d. At either edge t becomes 0.5/d in
        // size, giving 0.25 + 0.75 = 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

namespace Easing {

float Evaluate(Ease ease, float t) {
    // The exact ends matter: the InExpo formula alone would give 2^-10 at 0, and the circular
    // curves would take the root of a negative number beyond 1.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    constexpr float back = BackOvershoot;
    // The in-out curve halves its dip, so the larger factor keeps the overshoot near 0.1, as in
    // the plain back curves.
    constexpr float backInOut = back * 1.525f;
    constexpr float elastic = 2.f * Pi / 3.f;
    constexpr float elasticInOut = 2.f * Pi / 4.5f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * Pi / 2.f);
        case Ease::OutSine: return std::sin(t * Pi / 2.f);
        case Ease::InOutSine: return -(std::cos(Pi * t) - 1.f) / 2.f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
        // The halves meet at 0.5; at t = 0.75 the second gives 1 - 0.5 * 0.5 / 2 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.f - std::pow(1.f - t, 3.f);
        case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.f - std::pow(1.f - t, 4.f);
        case Ease::InOutQuart: return t < 0.5f ? 8.f * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 4.f) / 2.f;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1.f - std::pow(1.f - t, 5.f);
        case Ease::InOutQuint: return t < 0.5f ? 16.f * std::pow(t, 5.f) : 1.f - std::pow(-2.f * t + 2.f, 5.f) / 2.f;
        case Ease::InExpo: return std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
        case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                            : (std::sqrt(1.f - std::pow(-2.f * t + 2.f, 2.f)) + 1.f) / 2.f;
        // Goes negative early, to about -0.1 near t = 0.42.
        case Ease::InBack: return (back + 1.f) * t * t * t - back * t * t;
        case Ease::OutBack: return 1.f + (back + 1.f) * std::pow(t - 1.f, 3.f) + back * std::pow(t - 1.f, 2.f);
        case Ease::InOutBack:
            return t < 0.5f ? std::pow(2.f * t, 2.f) * ((backInOut + 1.f) * 2.f * t - backInOut) / 2.f
                            : (std::pow(2.f * t - 2.f, 2.f) * ((backInOut + 1.f) * (2.f * t - 2.f) + backInOut) + 2.f) / 2.f;
        case Ease::InElastic: return -std::pow(2.f, 10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * elastic);
        case Ease::OutElastic: return std::pow(2.f, -10.f * t) * std::sin((10.f * t - 0.75f) * elastic) + 1.f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * elasticInOut)) / 2.f
                            : std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * elasticInOut) / 2.f + 1.f;
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        // Each half runs the bounce at double speed and half height: t = 0.25 gives (1 - 0.765625)
        // / 2, about 0.117.
        case Ease::InOutBounce: return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    }
    // Reached by a value outside the enumeration, which eases linearly.
    return t;
}

}  // namespace Easing
