/*
 * Drives the character's animator and hand tools. Movement is polled each frame, while digging
 * arrives as two notifications: OnDigging starts the animation and brings out the shovel, and
 * OnFinishDigging passes false to put it away.
 */
#include "game/player/PlayerAnimationController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/hunting/DiggingHandler.h"
#include "game/player/AnimationEventHandler.h"
#include "game/player/PlayerMovement.h"

void PlayerAnimationController::Awake() { _playerMovement = gameObject().GetComponent<PlayerMovement>(); }

// Paired with OnDisable, so a disabled component ignores dig events, and enabling it again does
// not leave a second subscription.
void PlayerAnimationController::OnEnable() {
    _diggingToken = DiggingHandler::OnDigging.Subscribe([this] { Digging(); });
    _finishDiggingToken = AnimationEventHandler::OnFinishDigging.Subscribe([this](bool isActive) {
        ToggleShovel(isActive);
    });
}

void PlayerAnimationController::OnDisable() {
    DiggingHandler::OnDigging.Unsubscribe(_diggingToken);
    AnimationEventHandler::OnFinishDigging.Unsubscribe(_finishDiggingToken);
}

void PlayerAnimationController::Update() { MovementAnimation(); }

void PlayerAnimationController::MovementAnimation() {
    Animator* controller = animator.Get();
    const PlayerMovement* movement = _playerMovement.Get();
    if (controller && movement) _isRunning.Set(*controller, movement->IsMove());
}

void PlayerAnimationController::Digging() {
    if (Animator* controller = animator.Get()) controller->SetTrigger("Digging");
    ToggleShovel(true);
}

// Shovel and detector are opposites: true shows the shovel and hides the detector, false the
// reverse. Either may be unset.
void PlayerAnimationController::ToggleShovel(bool isActive) {
    if (GameObject* tool = shovel.Get()) tool->SetActive(isActive);
    if (GameObject* tool = detector.Get()) tool->SetActive(!isActive);
}
