#pragma once
// A swimmer placed in the sea: swims laps of `distance` along the way it first faces, turning smoothly at both
// ends, and takes a random swimmer look from the population manager.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class Swimmer : public Component {
public:
    /// Within this distance of the end point the swimmer turns back.
    static constexpr float kTurnDistance = 0.1f;

    /// World units per second; also how fast the swimmer turns.
    float speed = 1.f;
    /// Length of one lap.
    float distance = 10.f;

    const Vector3& Target() const { return _target; }
    const Vector3& Direction() const { return _direction; }

protected:
    void Start() override;
    void Update() override;

private:
    void Swimming();
    void SetTarget();
    void SetTexture();

    Vector3 _target{0.f};
    Vector3 _direction{0.f, 0.f, 1.f};
    Transform* _transform = nullptr;
};
