#pragma once
// One-line tweens of user-interface rectangles and graphics.
// A rectangle's tweens are its object's transform's tweens: Kill(rect) also stops Tween::Scale(rect.transform(), ...).
#include "engine/tween/Tween.h"

class Graphic;
class Image;
class RectTransform;

namespace Tween {

// The anchored position of a rectangle, whole or one axis.
Tweener AnchorPos(RectTransform& rect, const Vector2& end, float duration);
Tweener AnchorPosX(RectTransform& rect, float end, float duration);
Tweener AnchorPosY(RectTransform& rect, float end, float duration);
/// Shakes the anchored position (see the generic Shake).
Tweener Shake(RectTransform& rect, float duration, float strength, int vibrato = 10, float randomness = 90.f,
              bool snapping = false, bool fadeOut = true);

// The colour of an image or text, all of it or its alpha; an image's fill amount.
Tweener Color(Graphic& graphic, const ::Color& end, float duration);
Tweener Fade(Graphic& graphic, float alpha, float duration);
Tweener FillAmount(Image& image, float end, float duration);

void Kill(const RectTransform& rect, bool complete = false);
void Kill(const Graphic& graphic, bool complete = false);

}  // namespace Tween
