#pragma once
// Walks its object over the navigation mesh towards a destination, steering round other agents. The object's
// x and z follow the agent each frame (y is kept); moving the transform from code places the agent there and
// keeps its destination. Disabling the agent or deactivating its object takes it off the mesh and forgets the
// destination; enabling it again places it where its transform stands. At most NavigationWorld::kMaxAgents
// agents walk at once.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class NavigationWorld;

class NavMeshAgent : public Component {
public:
    /// Top speed along the path, in units per second.
    float speed = 3.5f;
    /// Units per second squared, for speeding up, braking and turning.
    float acceleration = 8;
    /// Degrees per second the object turns at to face where it walks, when updateRotation is set.
    float angularSpeed = 120;
    bool updateRotation = true;
    /// The agent brakes to stop this far from its destination, measured along the path.
    float stoppingDistance = 0;
    /// Other agents keep this far from its centre. Walls and obstacles are kept at the surface's agentRadius.
    float radius = 0.5f;
    float height = 2;
    /// Holds the agent where it stands (only others bumping into it move it). The destination and its path are
    /// kept, and the agent walks on once this is false again.
    bool isStopped = false;

    /// Heads for the nearest point to the target that the agent can reach on the mesh (a target outside the
    /// mesh, inside an obstacle or in a closed-off part goes there). False when the agent is not on a mesh.
    bool SetDestination(const Vector3& target);
    /// The point the agent is heading for (or reached): on the mesh in x and z, at the target's height.
    const Vector3& Destination() const { return _destination; }
    /// Forgets the destination; the agent brakes to a halt.
    void ResetPath();
    /// Places the agent at the nearest point of the mesh to the position, at rest and without a destination.
    /// False when no point of the mesh is near it (the transform is moved all the same).
    bool Warp(const Vector3& position);

    /// Ground-plane velocity (y is 0).
    Vector3 Velocity() const;
    /// Replaces the current velocity; the agent steers on from it next frame, so zero stops its motion.
    void SetVelocity(const Vector3& velocity);

    /// Distance along the path to the destination (after arrival, straight to it); infinity without a path or
    /// while the path is searched.
    float RemainingDistance() const;
    /// A path to the destination has been found (it stays after arrival, until ResetPath).
    bool HasPath() const;
    /// A destination is set and its path is still being searched.
    bool PathPending() const;
    bool IsOnNavMesh() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    // Run-time state kept by the navigation world.
    NavigationWorld* _navigation = nullptr;
    size_t _index = 0;     // in the navigation world's agent list
    int _crowdIndex = -1;  // slot in the crowd, -1 when not in it
    bool _hasDestination = false;
    bool _arrived = false;
    bool _stoppedApplied = false;
    bool _parked = false;   // in the crowd, but sitting its steps out
    bool _settled = false;  // the last crowd step left its position as it was
    Vector3 _meshPosition{0.f};  // where the last crowd step left it
    Vector3 _destination{0.f};
    Vector3 _positionWritten{0.f};  // the transform as the crowd last left it
};
