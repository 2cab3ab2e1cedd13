#pragma once
// The on-screen stick: shown where a touch lands outside the user interface, its knob follows the drag up to
// a fixed radius, and it fades away when the touch lifts. The drag becomes a vector of length 0 to 1 that is
// the same for the same physical drag on screens of any width.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

class Image;
class RectTransform;

enum class TouchPointMode {
    Static = 0,   // the base stays where the touch began
    Dynamic = 1,  // the base is dragged along when the finger goes beyond the radius
};

class CustomJoystick : public Component {
public:
    /// Pixel offsets are scaled by this over the screen width, giving reference units.
    static constexpr float kReferenceWidth = 1536.f;
    /// The knob's greatest travel, in reference units.
    static constexpr float kRadius = 180.f;
    static constexpr float kFadeTime = 0.2f;

    // Set in the scene.
    Handle<Image> backImage;
    Handle<Image> middleImage;
    /// The knob's rectangle, a child of the joystick's own.
    Handle<RectTransform> middle;
    TouchPointMode touchPointModeMode = TouchPointMode::Static;

    /// The joystick created last.
    static CustomJoystick* Instance() { return _instance; }

    /// A touch is steering the joystick.
    bool IsTouched() const { return _isTouched; }
    /// The joystick vector on the ground plane: up the screen is +x, right is -z. Kept when the touch ends.
    Vector3 DirectionXZ() const { return {_direction.y, 0.f, -_direction.x}; }
    float DirectionMagnitude() const { return _directionMagnitude; }
    /// The joystick vector: x to the right, y up the screen.
    Vector3 Direction() const { return _direction; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    /// A joystick switched off mid-drag lets go, so that nobody steers by a stale direction.
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// There is a touch and the first one is not over the user interface.
    static bool IsCanBeTouched();
    /// Puts the base under `_touchPosition`.
    void AnchorBase();
    void ShowJoy();
    void HideJoy();

    static inline CustomJoystick* _instance = nullptr;

    Handle<RectTransform> _rect;
    Handle<RectTransform> _canvasRect;
    Vector3 _touchPosition{0.f};
    bool _isTouched = false;
    bool _touchOnUi = false;
    Vector3 _directionInPixels{0.f};
    Vector3 _direction{0.f};
    float _directionMagnitude = 0.f;
};
