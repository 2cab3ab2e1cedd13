#pragma once
// Input from a script or a test: one finger, which also acts as the left mouse button and the mouse position;
// keys; a gamepad.
#include "engine/input/InputSource.h"

class ScriptedInputSource : public IInputSource {
public:
    /// Puts the finger down; a finger that is already down moves there.
    void TouchDown(float x, float y);
    /// Drags the finger; without a finger down only the mouse moves.
    void TouchMove(float x, float y);
    /// Lifts the finger where it is; nothing when it is up.
    void TouchUp();
    void KeyDown(Key key);
    void KeyUp(Key key);
    void PadDown(PadButton button);
    void PadUp(PadButton button);
    /// The left stick, each axis -1 to 1, y up.
    void PadStick(float x, float y);

    bool IsTouching() const { return _touching; }
    void Poll(std::vector<InputEvent>& events) override;

private:
    std::vector<InputEvent> _pending;
    Vector2 _position{0.f};
    bool _touching = false;
};
