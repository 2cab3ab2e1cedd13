/*
 * Turns the animation event "FinishDigging" into a notification and answers false to other names.
 */
#include "game/player/AnimationEventHandler.h"

void AnimationEventHandler::FinishDigging() { OnFinishDigging.Raise(false); }

bool AnimationEventHandler::OnAnimationEvent(const std::string& function) {
    if (function != "FinishDigging") return false;
    FinishDigging();
    return true;
}
