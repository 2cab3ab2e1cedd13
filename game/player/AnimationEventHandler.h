#pragma once
// Sits on the animated model and answers its animation events: the dig animation's last frame calls
// FinishDigging, which tells the rest of the game that the dig is over.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Notification.h"

class AnimationEventHandler : public Component, public IAnimationEventReceiver {
public:
    /// Raised with false when the dig animation has finished.
    static inline Notification<bool> OnFinishDigging;

    void FinishDigging();

    bool OnAnimationEvent(const std::string& function) override;
};
