#pragma once
// Moves the player over the beach: joystick or arrow keys become impulses on the body, and the visible model
// turns towards the direction of travel. Steering stops while the player digs or stands in the bungalow. Standing
// in the cash grid, the player takes one bundle per frame.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"
#include "engine/math/Math.h"
#include "game/building/IPushable.h"
#include "game/player/IMovable.h"

class CashContainer;
class CustomJoystick;
class GameObject;
class Rigidbody;

class PlayerMovement : public Component, public IMovable, public IPushable {
public:
    static constexpr float kFullBackpackSpeed = 50.f;
    static constexpr float kSpeed = 35.f;
    /// Turns input directions into world directions, about the vertical axis.
    static constexpr float kSteeringDegrees = -30.f;
    /// The gamepad stick's dead zone; beyond it the push grows from 0 to 1 at the rim.
    static constexpr float kStickDeadZone = 0.2f;
    /// The stick as a joystick direction ([x right, y up, 0], length 0 to 1) after the dead zone.
    static Vector3 StickDirection(Vector2 stick);
    static constexpr float kPushStrength = 5.f;
    /// The push fades out over this squared distance from the area's centre.
    static constexpr float kPushReachSquared = 4.f;
    /// The money counter's punch for every bundle taken: its height grows to this and back, each way this long.
    static constexpr float kMoneyPunchScale = 1.4f;
    static constexpr float kMoneyPunchSeconds = 0.1f;

    // Set in the scene.
    /// The visible model, turned towards the direction of travel.
    Handle<GameObject> body;
    /// Steering impulse per second; set every frame from the backpack's state (used from the next frame).
    float speed = kSpeed;
    /// Each frame the model turns by this times the frame time of its remaining turn.
    float rotationSpeed = 14.f;

    /// The rotation from input directions to world directions.
    static Quaternion SteeringRotation();

    // IMovable
    float Speed() const override;
    bool IsMove() const override;

    bool IsAllowMove() const { return _isAllowMove; }
    /// An impulse away from `areaPosition`: 5 at the centre, fading to none at 2 units.
    void Push(const Vector3& areaPosition) override;
    /// Stops steering and halts the body, so that the detector stays over the spot being dug.
    void StartDigging();
    /// Lets the player walk again, whatever `val` is.
    void AllowMove(bool /*val*/) { _isAllowMove = true; }

    /// Entering the bungalow's volume with the character's own body (not a sensing volume it carries, such as the
    /// detector's) stops it and opens the upgrade screen; entering a cash grid's volume with it makes that grid
    /// the one to collect from.
    void OnTriggerEnter(Collider& other) override;
    /// Leaving the active grid's volume with the body stops the collection.
    void OnTriggerExit(Collider& other) override;

    /// The grid being collected from, or nullptr.
    CashContainer* ActiveCashContainer() const { return _activeCashContainer.Get(); }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Movement();
    /// Takes one bundle from the active grid and flies it to the backpack, where it pays its price.
    void UpdateCashContainer();
    void PunchMoneyCounter();
    /// Slerps the model towards looking along the steered direction of `direction`.
    void TurnBody(const Vector3& direction);
    /// The impulse for one frame of steering along `input`, turned by the steering rotation.
    void ApplyImpulse(const Vector3& input);
    /// A solid sphere collider of the character's own object touches `other`; true without one.
    bool BodyTouches(const Collider& other) const;

    Handle<CustomJoystick> _joystick;
    Handle<Rigidbody> _rb;
    Handle<CashContainer> _activeCashContainer;
    /// The active grid's trigger volume.
    Handle<Collider> _activeCashVolume;
    bool _isAllowMove = true;
    bool _isMoveKeyPressed = false;
    bool _isStickMoved = false;
    Notification<>::Token _diggingToken = 0;
    Notification<bool>::Token _finishDiggingToken = 0;
    Notification<bool>::Token _closeBungalowToken = 0;
};
