/*
 * Adapts rectangles and graphics to the generic tweens by supplying a getter, a setter and a key.
 * The key decides what a later Kill reaches: rectangle tweens share their transform's address,
 * while graphic tweens use the graphic's own. Movement and colour on one object can therefore be
 * stopped separately.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

// Every tween of a rectangle is keyed by its object's transform, which holds the rectangle's scale and turn.
const void* KeyOf(const RectTransform& rect) { return &rect.transform(); }
const void* KeyOf(const Graphic& graphic) { return &graphic; }

Tweener AnchorAxis(RectTransform& rect, int axis, float end, float duration) {
    // The lambdas run after this function has returned, so they capture a pointer by value. It
    // must stay valid as long as they can be called.
    RectTransform* target = &rect;
    // Reads and writes a single component, so an x tween and a y tween can run side by side
    // without overwriting each other.
    return Tween::To<float>(
        &rect, KeyOf(rect), [target, axis] { return target->anchoredPosition[axis]; },
        [target, axis](float v) { target->anchoredPosition[axis] = v; }, end, duration);
}

}  // namespace

namespace Tween {
Tweener AnchorPos(RectTransform& rect, const Vector2& end, float duration) {
    RectTransform* target = &rect;
    return To<Vector2>(
        &rect, KeyOf(rect), [target] { return target->anchoredPosition; },
        [target](Vector2 v) { target->anchoredPosition = v; }, end, duration);
}
Tweener AnchorPosX(RectTransform& rect, float end, float duration) { return AnchorAxis(rect, 0, end, duration); }
Tweener AnchorPosY(RectTransform& rect, float end, float duration) { return AnchorAxis(rect, 1, end, duration); }

Tweener Shake(RectTransform& rect, float duration, float strength, int vibrato, float randomness, bool snapping,
              bool fadeOut) {
    RectTransform* target = &rect;
    // The different arguments select the generic overload, not this function again.
    return Shake(
        &rect, KeyOf(rect), [target] { return target->anchoredPosition; },
        [target](Vector2 v) { target->anchoredPosition = v; }, duration, strength, vibrato, randomness, snapping,
        fadeOut);
}

// Inside this namespace Color names the function, so the type needs the leading colons.
Tweener Color(Graphic& graphic, const ::Color& end, float duration) {
    Graphic* target = &graphic;
    return To<::Color>(
        &graphic, KeyOf(graphic), [target] { return target->color; }, [target](::Color c) { target->color = c; },
        end, duration);
}

Tweener Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* target = &graphic;
    // Touches alpha alone and leaves red, green and blue to others. A Color tween running at the
    // same time writes alpha too.
    return To<float>(
        &graphic, KeyOf(graphic), [target] { return target->color.a; }, [target](float a) { target->color.a = a; },
        alpha, duration);
}

Tweener FillAmount(Image& image, float end, float duration) {
    return Field<Image>(image, KeyOf(image), &Image::fillAmount, end, duration);
}

// Reaches every tween under the transform's key, including those for scale or turn, not just
// anchored positions.
void Kill(const RectTransform& rect, bool complete) { KillTarget(KeyOf(rect), complete); }
void Kill(const Graphic& graphic, bool complete) { KillTarget(KeyOf(graphic), complete); }

}  // namespace Tween
