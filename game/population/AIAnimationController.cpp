/*
 * Mirrors the movement's arrival flag into the animator's walking flag each frame, while other
 * code fires pose triggers through SetTrigger. A missing animator or movement component turns the
 * calls into no-ops, so both are optional.
 */
#include "game/population/AIAnimationController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/population/AIMovement.h"

void AIAnimationController::Awake() { _movement = gameObject().GetComponent<AIMovement>(); }

void AIAnimationController::Update() { MovementAnimation(); }

void AIAnimationController::SetTrigger(std::string_view name) {
    if (Animator* driven = animator.Get()) driven->SetTrigger(name);
}

void AIAnimationController::MovementAnimation() {
    Animator* driven = animator.Get();
    const AIMovement* movement = _movement.Get();
    if (driven && movement) _isWalking.Set(*driven, !movement->IsDestinationReached());
}
