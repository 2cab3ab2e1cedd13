#pragma once
// A button: clicked by a press and release of the same pointer on it, or by Press() (the runner's click).
// It receives the pointer through the graphics on its object and below it.
#include "engine/core/Component.h"
#include "engine/core/Notification.h"

class Button : public Component {
public:
    bool interactable = true;
    Notification<> onClick;
    /// Raised before any button's onClick (the game's click sound).
    static inline Notification<> OnAnyClick;

    /// Raises onClick if the button is active, enabled and interactable; false when the press was ignored.
    bool Press();
    /// Interactable and enabled, and no canvas group above locks it.
    bool IsInteractable() const;
    /// A pointer that went down on the button holds it and is over it: the renderer's pressed look.
    bool IsPressed() const { return _pressed; }

private:
    friend class EventSystem;
    bool _pressed = false;
};
