#pragma once
// The first-time hint "Drag to move": shown, gently pulsing, until the player first steers, and never again once
// they have (the save keeps "Moved"). A save whose tutorial is over belongs to a player who has moved.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

class GameObject;
class PlayerMovement;

class MoveHint : public Component {
public:
    static constexpr const char* kSaveKey = "Moved";
    static constexpr const char* kText = "Drag to move";
    /// The pulse: the hint's scale swings this far either side of its own, this many times a second.
    static constexpr float kPulseAmount = 0.06f;
    static constexpr float kPulsesPerSecond = 1.2f;
    /// Steering counts as moving once the body goes faster than this.
    static constexpr float kMovedSpeed = 0.1f;

    /// The hint on the screen (its text and whatever art goes with it).
    Handle<GameObject> hint;
    /// Whose first steering ends the hint.
    Handle<PlayerMovement> player;

    bool IsShown() const { return _shown; }

protected:
    void Start() override;
    void Update() override;

private:
    void Hide();

    bool _shown = false;
    float _time = 0;
    Vector3 _scale{1.f};
};
