#pragma once
// What the game reads of touches, mouse, keys and the gamepad this frame. Screen coordinates are pixels, origin bottom-left.
#include "engine/input/Key.h"
#include "engine/input/PadButton.h"
#include "engine/math/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vector2 position{0.f};
    Vector2 deltaPosition{0.f};  // since the last frame
    TouchPhase phase = TouchPhase::Canceled;
};

/// Mouse buttons: 0 left, 1 right, 2 middle.
inline constexpr int MouseButtonCount = 3;

/// Reads the input system of the running world; without one there is no input.
class Input {
public:
    static int TouchCount();
    /// The touch at this index (fingers in the order they landed); an empty touch when out of range.
    static Touch GetTouch(int index);
    static Vector2 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);
    static bool GetPadButtonUp(PadButton button);
    /// The gamepad's left stick, each axis -1 to 1, y up; zero without a gamepad. No dead zone applied.
    static Vector2 PadStick();
};
