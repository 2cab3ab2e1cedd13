/*
 * Gates a click on activity, enabled state and canvas groups, then raises the shared notification
 * before the button's own.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

bool Button::Press() {
    if (!gameObject().ActiveInHierarchy() || !IsInteractable()) return false;
    OnAnyClick.Raise();
    onClick.Raise();
    return true;
}

bool Button::IsInteractable() const {
    return interactable && Enabled() && CanvasGroup::Combined(gameObject()).interactable;
}
