#pragma once
// The pointer arrow: a model that spins and bobs just above its spot, over a ring on the ground that marks the
// spot itself; both grow in or shrink away when shown or hidden. The tutorial moves it from the tutorial point to
// the bungalow's upgrade spot.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

class TargetPointer : public Component {
public:
    /// Bob phase speed, radians per second.
    static constexpr float SinSpeed = 5.f;
    /// Bob amplitude, local units.
    static constexpr float SinPower = 0.5f;
    /// Spin, degrees per second.
    static constexpr float kSpinSpeed = 100.f;
    static constexpr float kScaleSeconds = 0.2f;

    /// The arrow model: the part that spins, bobs and scales.
    Transform* arrowMesh = nullptr;
    /// The ring on the ground under the arrow: it scales with the arrow and stays put.
    Transform* groundRing = nullptr;

    bool IsArrowActive() const { return _isArrowActive; }
    /// Grows the arrow back to its authored size; nothing when already shown.
    void ShowArrow();
    /// Shrinks the arrow to nothing; nothing when already hidden.
    void HideArrow();
    /// Hides the arrow at once, without the shrink.
    void PutAway();

protected:
    void Start() override;
    void Update() override;

private:
    /// Tweens the arrow and the ring to `fraction` of their authored sizes.
    void ScaleTo(float fraction, Ease ease);
    /// Sets the arrow and the ring to `fraction` of their authored sizes at once.
    void SetScale(float fraction);

    Transform* _transform = nullptr;
    Vector3 _arrowLocalPos{0.f};
    Vector3 _arrowLocalScale{1.f};
    Vector3 _ringLocalScale{1.f};
    float _time = 0;
    bool _isArrowActive = true;
};
