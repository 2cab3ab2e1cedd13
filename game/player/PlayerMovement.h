#pragma once
// Moves the player over the beach: joystick or arrow keys become impulses on the body, and the visible model
// turns towards the direction of travel. Steering stops while the player digs or stands in the bungalow.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"
#include "engine/math/Math.h"
#include "game/player/IMovable.h"

class CustomJoystick;
class GameObject;
class Rigidbody;

class PlayerMovement : public Component, public IMovable {
public:
    static constexpr float kFullBackpackSpeed = 50.f;
    static constexpr float kSpeed = 35.f;
    /// Turns input directions into world directions, about the vertical axis.
    static constexpr float kSteeringDegrees = -30.f;
    static constexpr float kPushStrength = 5.f;
    /// The push fades out over this squared distance from the area's centre.
    static constexpr float kPushReachSquared = 4.f;

    // Set in the scene.
    /// The visible model, turned towards the direction of travel.
    Handle<GameObject> body;
    /// Steering impulse per second; set every frame from the backpack's state.
    float speed = kSpeed;
    /// Each frame the model turns by this times the frame time of its remaining turn.
    float rotationSpeed = 14.f;

    /// Whether the backpack holds its capacity; the backpack installs it. Unset, the backpack is never full.
    static inline bool (*BackpackIsFull)() = nullptr;

    /// The rotation from input directions to world directions.
    static Quaternion SteeringRotation();

    // IMovable
    float Speed() const override;
    bool IsMove() const override;

    bool IsAllowMove() const { return _isAllowMove; }
    /// An impulse away from `areaPosition`: 5 at the centre, fading to none at 2 units.
    void Push(const Vector3& areaPosition);
    void StartDigging() { _isAllowMove = false; }
    /// Lets the player walk again, whatever `val` is.
    void AllowMove(bool /*val*/) { _isAllowMove = true; }

    /// Entering the bungalow's volume with the character's own body (not a sensing volume it carries, such as the
    /// detector's) stops it and opens the upgrade screen.
    void OnTriggerEnter(Collider& other) override;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Movement();
    /// Slerps the model towards looking along the steered direction of `direction`.
    void TurnBody(const Vector3& direction);
    /// The impulse for one frame of steering along `input`, turned by the steering rotation.
    void ApplyImpulse(const Vector3& input);
    /// A solid sphere collider of the character's own object touches `other`; true without one.
    bool BodyTouches(const Collider& other) const;

    Handle<CustomJoystick> _joystick;
    Handle<Rigidbody> _rb;
    bool _isAllowMove = true;
    bool _isMoveKeyPressed = false;
    Notification<>::Token _diggingToken = 0;
    Notification<bool>::Token _finishDiggingToken = 0;
    Notification<bool>::Token _closeBungalowToken = 0;
};
