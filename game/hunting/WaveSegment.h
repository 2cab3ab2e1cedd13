#pragma once
// One expanding, fading ring: from nothing it grows to its authored size while its main colour fades out, then
// it rests again at scale zero in its authored colour.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"

class WaveSegment : public Component {
public:
    static constexpr float kAnimationSeconds = 1.f;

    /// Takes the authored size and colour as the ring's targets and puts the ring to rest.
    void InitSegment();
    /// Grows and fades the ring over kAnimationSeconds; `duration` is not used. Running tweens are kept.
    virtual void StartAnimation(float duration);
    /// Scale zero, the authored colour, and no tweens left on the ring.
    virtual void ResetSegment();

    const Vector3& TargetScale() const { return _targetScale; }
    const Color& BaseColor() const { return _baseColor; }
    const MaterialPtr& RingMaterial() const { return _material; }

protected:
    void Start() override { InitSegment(); }

    Color _baseColor;

private:
    Transform* _transform = nullptr;
    Handle<MeshRenderer> _meshRenderer;
    MaterialPtr _material;
    Vector3 _targetScale{1.f};
};
