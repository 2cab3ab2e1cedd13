#pragma once
// Drives the player's animator: the running state follows the steering input every frame, and a dig fires
// the dig animation and puts the shovel in the character's hands in place of the metal detector until the
// animation's finish event.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"

class GameObject;
class PlayerMovement;

class PlayerAnimationController : public Component {
public:
    // Set in the scene.
    Handle<GameObject> detector;
    Handle<GameObject> shovel;
    Handle<Animator> animator;

    /// Fires the dig animation and takes the shovel out.
    void Digging();
    /// Shows the shovel and hides the detector, or the reverse.
    void ToggleShovel(bool isActive);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    /// The running state follows the steering input, not the body's velocity.
    void MovementAnimation();

    Handle<PlayerMovement> _playerMovement;
    AnimatorBool _isRunning{"IsRunning"};
    Notification<>::Token _diggingToken = 0;
    Notification<bool>::Token _finishDiggingToken = 0;
};
