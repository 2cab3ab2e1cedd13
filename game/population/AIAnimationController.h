#pragma once
// Drives a beach character's animator: walking while its movement has not arrived, and the pose triggers.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class AIMovement;

class AIAnimationController : public Component {
public:
    Handle<Animator> animator;

    /// Fires the trigger `name` on the animator.
    void SetTrigger(std::string_view name);

protected:
    void Awake() override;
    void Update() override;

private:
    void MovementAnimation();

    Handle<AIMovement> _movement;
    AnimatorBool _isWalking{"IsWalking"};
};
