#pragma once
// One-line tweens of user-interface rectangles and graphics, materials and cameras.
// A rectangle's tweens are its object's transform's tweens: Kill(rect) also stops Tween::Scale(rect.transform(), ...).
#include <string>

#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

class Camera;
class Graphic;
class Image;
class RectTransform;
class VirtualCamera;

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

/// A colour or float property of a material by name (Material::kMainColor for the main colour). Killed when
/// the material is freed.
Tweener MaterialColor(const MaterialPtr& material, const std::string& property, const ::Color& end, float duration);
Tweener MaterialFloat(const MaterialPtr& material, const std::string& property, float end, float duration);

Tweener FieldOfView(Camera& camera, float end, float duration);
Tweener FieldOfView(VirtualCamera& camera, float end, float duration);

void Kill(const RectTransform& rect, bool complete = false);
void Kill(const Graphic& graphic, bool complete = false);
void Kill(const Material& material, bool complete = false);

}  // namespace Tween
