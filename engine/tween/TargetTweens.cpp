/*
 * Wraps fields of rectangles, graphics, materials and cameras in getter and setter lambdas and
 * passes them to the generic Tween::To and Shake. Each tween carries a key, and a Kill overload
 * reaches it only by passing the same address to KillTarget, so creation and Kill must agree on
 * the key. The lambdas hold raw pointers; an owner or a link travels with the tween to stand for
 * the target's lifetime.
 */
#include "engine/tween/TargetTweens.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

// Every tween of a rectangle is keyed by its object's transform, which holds the rectangle's scale and turn.
const void* KeyOf(const RectTransform& rect) { return &rect.transform(); }
// A graphic is keyed by itself, not by its transform, so Kill(rect) leaves its colour and fill
// tweens running. Taking the base class here gives an Image the same address whether it comes in
// as Image or as Graphic.
const void* KeyOf(const Graphic& graphic) { return &graphic; }

// A float field of a component, e.g. an image's fill amount or a camera's field of view.
template <class T>
Tweener FieldTween(T& owner, const void* key, float T::*field, float end, float duration) {
    T* target = &owner;
    return Tween::To<float>(
        &owner, key, [target, field] { return target->*field; }, [target, field](float v) { target->*field = v; }, end,
        duration);
}

// Only one component is written, so an X and a Y tween of the same rectangle can run side by side.
Tweener AnchorAxis(RectTransform& rect, int axis, float end, float duration) {
    RectTransform* target = &rect;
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
    // The shake writes both components around the position it read at its start, so it overwrites
    // an anchor tween running at the same time.
    return Shake(
        &rect, KeyOf(rect), [target] { return target->anchoredPosition; },
        [target](Vector2 v) { target->anchoredPosition = v; }, duration, strength, vibrato, randomness, snapping,
        fadeOut);
}

// Inside this namespace the plain name Color means this function, so the type needs its leading
// `::`.
Tweener Color(Graphic& graphic, const ::Color& end, float duration) {
    Graphic* target = &graphic;
    return To<::Color>(
        &graphic, KeyOf(graphic), [target] { return target->color; }, [target](::Color c) { target->color = c; },
        end, duration);
}

// Only alpha is written, but a Color tween writes alpha too; when both run, the later write wins.
Tweener Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* target = &graphic;
    return To<float>(
        &graphic, KeyOf(graphic), [target] { return target->color.a; }, [target](float a) { target->color.a = a; },
        alpha, duration);
}

Tweener FillAmount(Image& image, float end, float duration) {
    return FieldTween<Image>(image, KeyOf(image), &Image::fillAmount, end, duration);
}

Tweener MaterialColor(const MaterialPtr& material, const std::string& property, const ::Color& end, float duration) {
    // The raw pointer keeps the tween from owning the material, which would hold it alive; SetLink
    // ties the two instead. The property name is copied because the tween outlasts the call.
    Material* target = material.get();
    return To<::Color>(
               nullptr, target, [target, property] { return target->GetColor(property); },
               [target, property](::Color c) { target->SetColor(property, c); }, end, duration)
        .SetLink(material);
}

Tweener MaterialFloat(const MaterialPtr& material, const std::string& property, float end, float duration) {
    Material* target = material.get();
    return To<float>(
               nullptr, target, [target, property] { return target->GetFloat(property); },
               [target, property](float v) { target->SetFloat(property, v); }, end, duration)
        .SetLink(material);
}

// No Kill overload here takes a camera; its tweens are reached with KillTarget and the camera's
// address.
Tweener FieldOfView(Camera& camera, float end, float duration) {
    return FieldTween<Camera>(camera, &camera, &Camera::fieldOfView, end, duration);
}
Tweener FieldOfView(VirtualCamera& camera, float end, float duration) {
    return FieldTween<VirtualCamera>(camera, &camera, &VirtualCamera::fieldOfView, end, duration);
}

void Kill(const RectTransform& rect, bool complete) { KillTarget(KeyOf(rect), complete); }
void Kill(const Graphic& graphic, bool complete) { KillTarget(KeyOf(graphic), complete); }
void Kill(const Material& material, bool complete) { KillTarget(&material, complete); }

}  // namespace Tween
