/*
 * Starts tweens on material properties and fields of view through the To and Field helpers.
 * Material tweens use the material's address as their target, the same address Kill passes on.
 */
#include "engine/render/RenderTweens.h"

#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

namespace Tween {

Tweener MaterialColor(const MaterialPtr& material, const std::string& property, const ::Color& end, float duration) {
    Material* target = material.get();
    // The lambdas hold a bare pointer, so they do not keep the material alive; SetLink ties the
    // tween to its lifetime instead. The name is captured by value because the caller's string may
    // be gone when they run.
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

Tweener FieldOfView(Camera& camera, float end, float duration) {
    return Field<Camera>(camera, &camera, &Camera::fieldOfView, end, duration);
}
Tweener FieldOfView(VirtualCamera& camera, float end, float duration) {
    return Field<VirtualCamera>(camera, &camera, &VirtualCamera::fieldOfView, end, duration);
}

void Kill(const Material& material, bool complete) { KillTarget(&material, complete); }

}  // namespace Tween
