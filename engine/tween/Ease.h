#pragma once
// Easing curves: progress in [0, 1] -> eased progress (0 at 0, 1 at 1; back and elastic overshoot).

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

namespace Easing {

/// The easing of every tween that names none.
inline constexpr Ease Default = Ease::OutQuad;
/// How far back easings overshoot.
inline constexpr float BackOvershoot = 1.70158f;

float Evaluate(Ease ease, float t);

}  // namespace Easing
