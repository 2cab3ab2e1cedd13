#pragma once
// Where input comes from: a source queues raw events, the input system drains them once per frame.
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/PadButton.h"
#include "engine/math/Math.h"

struct InputEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, PadDown, PadUp, PadStick };

    Kind kind;
    int code = 0;           // finger id, mouse button, key or pad button
    Vector2 position{0.f};  // screen pixels, origin bottom-left (touch and mouse events); the stick, -1 to 1, y up

    static InputEvent Touch(Kind kind, int fingerId, Vector2 position) { return {kind, fingerId, position}; }
    static InputEvent Mouse(Kind kind, int button, Vector2 position) { return {kind, button, position}; }
    static InputEvent OfKey(Kind kind, Key key) { return {kind, static_cast<int>(key), {0.f, 0.f}}; }
    static InputEvent OfPad(Kind kind, PadButton button) { return {kind, static_cast<int>(button), {0.f, 0.f}}; }
    static InputEvent OfStick(Vector2 stick) { return {Kind::PadStick, 0, stick}; }
};

class IInputSource {
public:
    virtual ~IInputSource() = default;
    /// Appends the events received since the last poll, oldest first.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
};
