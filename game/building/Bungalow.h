#pragma once
// The bungalow: its upgrade screen opens when the player walks in, and its close button slides the screen
// away and lets the player walk again.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"

class Button;

class Bungalow : public Component {
public:
    /// Raised with false when the upgrade screen is closed.
    static inline Notification<bool> OnCloseBungalow;

    // Set in the scene.
    Handle<Button> closeBtn;

    static Bungalow* Instance() { return _instance; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CloseBungalow();

    static inline Bungalow* _instance = nullptr;
    Notification<>::Token _closeToken = 0;
};
