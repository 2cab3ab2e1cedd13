/*
 * Plays a ring as two parallel tweens, one on the transform's scale and one on the material's
 * colour, and resets it when the colour tween completes. InitSegment must run first: the other
 * methods do nothing until it has set _transform.
 */
#include "game/hunting/WaveSegment.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderTweens.h"
#include "engine/tween/Tween.h"

void WaveSegment::InitSegment() {
    _transform = &transform();
    _meshRenderer = gameObject().GetComponent<MeshRenderer>();
    if (MeshRenderer* renderer = _meshRenderer.Get()) {
        _material = renderer->MaterialInstance();
        _baseColor = _material->MainColor();
    }
    _targetScale = _transform->LocalScale();
    ResetSegment();
}

void WaveSegment::StartAnimation(float /*duration*/) {
    if (!_transform) return;
    Tween::Scale(*_transform, _targetScale, kAnimationSeconds).SetEase(Ease::OutSine);
    if (!_material) return;
    const Color faded{_baseColor.r, _baseColor.g, _baseColor.b, 0.f};
    Tween::MaterialColor(_material, Material::kMainColor, faded, kAnimationSeconds)
        .SetEase(Ease::OutSine)
        .SetLink(*this)
        .OnComplete([this] { ResetSegment(); });
}

void WaveSegment::ResetSegment() {
    if (!_transform) return;
    _transform->SetLocalScale(Vector3{0.f});
    // A subclass may have changed the alpha of _baseColor since the last fade; writing it here
    // makes it the next fade's starting opacity.
    if (_material) _material->SetMainColor(_baseColor);
    Tween::Kill(*_transform);
    if (_material) Tween::Kill(*_material);
}
