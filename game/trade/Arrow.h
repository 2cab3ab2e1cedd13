#pragma once
// The arrow beside the player that points the way (to the shop, or to the tutorial's target). It grows in when
// shown, its model bobs along its pointing axis, and it hides itself when it touches the shop's volume.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"
#include "engine/math/Math.h"

class Arrow : public Component {
public:
    static constexpr float kShowSeconds = 0.2f;
    static constexpr float kHideSeconds = 0.1f;
    /// The model's local z at the far end of its bob, and the time of one way.
    static constexpr float kBobZ = 10.f;
    static constexpr float kBobSeconds = 0.5f;

    /// Raised when the arrow hides itself at the shop.
    Notification<> OnArrowHide;

    /// The model, which bobs while the arrow is shown; set in the scene.
    Handle<GameObject> mesh;

    /// Turns the arrow's forward axis towards `point`.
    void Rotation(const Transform& point);
    void ShowArrow();
    void HideArrow();

    void OnTriggerEnter(Collider& other) override;

protected:
    void Start() override;

private:
    Vector3 _scale{1.f};
    Vector3 _meshPosition{0.f};
};
