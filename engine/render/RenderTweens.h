#pragma once
// One-line tweens of materials and cameras.
#include <string>

#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

class Camera;
class VirtualCamera;

namespace Tween {

/// A colour or float property of a material by name (Material::kMainColor for the main colour). Killed when
/// the material is freed.
Tweener MaterialColor(const MaterialPtr& material, const std::string& property, const ::Color& end, float duration);
Tweener MaterialFloat(const MaterialPtr& material, const std::string& property, float end, float duration);

Tweener FieldOfView(Camera& camera, float end, float duration);
Tweener FieldOfView(VirtualCamera& camera, float end, float duration);

void Kill(const Material& material, bool complete = false);

}  // namespace Tween
