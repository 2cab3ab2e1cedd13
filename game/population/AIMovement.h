#pragma once
// A character of the beach that walks on the navigation mesh: it is sent to a point, tests every frame whether
// it has arrived there and then runs its arrival routine. Customers are a derived kind with their own arrival.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/tween/Tweener.h"
#include "game/player/IMovable.h"

class AIAnimationController;
class GameObject;
class NavMeshAgent;

class AIMovement : public Component, public IMovable {
public:
    enum class MovementType : int32_t {
        RandomPoint = 0,
        SunbedLaying = 1,
        SunbedSitting = 2,
        GroundSitting = 3,
        Customer = 4,
    };

    /// Within this squared distance of the destination the time spent there counts towards arriving.
    static constexpr float kNearDistanceSqr = 2.f;
    /// Time spent near the destination without arriving after which the walk ends anyway.
    static constexpr float kStackFixTime = 0.5f;

    /// Travel speed given to the navigation agent.
    float speed = 3.5f;
    /// How long a pose is held.
    float waitingTime = 10.f;
    /// A walk that has lasted this long ends as if arrived, wherever the character stands; 0 walks on.
    float maxWalkTime = 0.f;
    /// The visible body, a child of the root object.
    Handle<GameObject> body;

    bool IsDestinationReached() const { return _isDestinationReached; }
    MovementType Type() const { return _type; }
    const Vector3& DestinationPoint() const { return _destinationPoint; }
    GameObject* Target() const { return _target.Get(); }

    /// Length of the agent's velocity; 0 without an agent.
    float Speed() const override;
    /// The agent's velocity is not zero.
    bool IsMove() const override;

    /// The creation steps: own look, own object, animation driver, the agent at rest where the character stands.
    void InitAgent();
    /// Starts walking to `point` (the arrival is tested anew); `target`, when given, becomes the target.
    void WalkToPoint(const Vector3& point, GameObject* target);
    /// The per-frame arrival test; starts the arrival routine.
    void UpdateDestinationReached();

    /// Offsets of the body from the sunbed for the two sunbed poses.
    static constexpr float kSitOffset = 0.3f;
    static constexpr float kLayUp = 0.35f;
    static constexpr float kLayRight = 0.15f;
    static constexpr float kLayTilt = 20.f;
    static constexpr float kPoseTime = 0.2f;

protected:
    void Start() override;
    void Update() override;

    /// The arrival routine.
    virtual Routine OnDestinationReached();

    NavMeshAgent* Agent() const { return _agent.Get(); }
    bool HasAgent() const { return static_cast<bool>(_agent); }
    /// Stops the agent where it is.
    void StopAgent();
    void OnEnable() override;
    void OnDisable() override;

    Transform* _transform = nullptr;
    Handle<GameObject> _target;
    Handle<AIAnimationController> _animation;
    bool _isDestinationReached = false;
    Vector3 _destinationPoint{0.f};
    MovementType _type = MovementType::RandomPoint;
    float _stackFixTimer = 0.f;
    /// Time since the last walk began.
    float _walkTimer = 0.f;

private:
    /// Gives the character its own copy of its material with a random visitor texture.
    void SetTexture();
    /// Moves the character to a random point of the shown spawn zones, keeping its height.
    void GetRandomPoint();
    /// A random point of the shown spawn zones; false when there is none.
    bool RandomZonePoint(Vector3& point) const;
    /// Draws the next activity and sets out for it.
    void GetRandomDestination();
    void SetRandomDestination();
    /// Takes a free sunbed point and walks to it; false when none is free.
    bool SetRandomSunbed();
    /// Poses the body for the activity it has arrived for.
    void ChoiceAnimation();
    /// Back to the idle pose, the body at the root.
    void TweeningToAgent();
    /// Gives a held sunbed point back to the manager.
    void ReleaseSunbed();

    Handle<NavMeshAgent> _agent;
    Tweener _moveTween;
    Tweener _rotateTween;
};
