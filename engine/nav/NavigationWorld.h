#pragma once
// Navigation over the ground: a Detour mesh baked with Recast from the scene, and a crowd (DetourCrowd) that
// walks the NavMeshAgents over it.
//
// The mesh is baked from every active NavMeshSurface and from the footprints of the solid colliders as they
// stand at bake time: boxes and spheres that are not triggers, are not carried by a dynamic Rigidbody and are
// not on an agent - the scenery that blocks the player. The bake runs once after the set of surfaces changes
// (a scene load), in the next navigation step or earlier when an agent needs the mesh. Colliders moved later
// are not seen until Bake() is called again.
//
// Each frame, after Update and the routines and before LateUpdate, the crowd takes one step of the frame's
// deltaTime and the agents' transforms follow it. Agents at rest that no stepping agent can reach sit the step
// out, since it would leave them exactly as they are. Everything runs on the calling thread with no random
// numbers, and no clock but the one timing the bake for reports, so equal inputs give equal positions.
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshBuilder.h"

class dtCrowd;
class dtNavMeshQuery;
struct dtCrowdAgent;
class NavMeshAgent;
class NavMeshSurface;

class NavigationWorld : public Subsystem {
public:
    /// Agents walking at once. Further agents wait off the mesh (IsOnNavMesh() is false) until a place frees up.
    static constexpr int kMaxAgents = 64;

    explicit NavigationWorld(World& world);
    ~NavigationWorld() override;

    /// Adds navigation to the world with its frame hook; picks up surfaces and agents already enabled.
    /// Installing twice returns the first one.
    static NavigationWorld& Install(World& world);
    /// The current world's navigation, or nullptr.
    static NavigationWorld* Get();

    /// Bakes now from the scene as it stands. Agents are placed on the new mesh and keep their destinations.
    bool Bake();
    /// For a caller about to wait on something else while a bake is due: starts it on a worker thread from the
    /// scene as it stands. The bake takes that mesh if the scene still gives the same input, else it bakes afresh.
    void BakeAhead();
    /// A mesh is baked and in use.
    bool Baked() const { return _mesh != nullptr; }
    /// Why the scene has no mesh although it needs one (agents without a surface, a failed bake); else empty.
    const std::string& LastError() const { return _error; }
    /// Wall-clock duration of the last bake, for reports only: nothing that moves reads it.
    double BakeSeconds() const { return _bakeSeconds; }
    /// Bakes of at least one surface run so far, failed ones included.
    int BakeCount() const { return _bakeCount; }
    int PolygonCount() const;

    /// The nearest point of the mesh to a position, however far and whether or not agents can reach it; false
    /// when nothing is baked.
    bool NearestPoint(const Vector3& position, Vector3& nearest) const;

    /// Why the surfaces and scenery loaded so far, enabled or not yet, give no mesh; empty when they give one.
    /// For checks while a scene loads: it bakes once and keeps nothing.
    static std::string BakeProblem(const World& world);

    /// Bakes if needed, then one crowd step; the frame hook calls it with the frame's deltaTime.
    void Step(float deltaTime);

private:
    friend class NavMeshAgent;
    friend class NavMeshSurface;

    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };

    void Register(NavMeshSurface& surface);
    void Unregister(NavMeshSurface& surface);
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);

    bool EnsureBaked();
    void SurfacesChanged();
    void DropMesh();
    bool CollectInput(NavMeshInput& input);
    static bool Gather(const World& world, const std::vector<const NavMeshSurface*>& surfaces, NavMeshInput& input,
                       std::string& error);
    bool StartCrowd();

    // Agents in the crowd
    void Join(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);
    dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
    bool RequestDestination(NavMeshAgent& agent, const Vector3& target);
    void Halt(NavMeshAgent& agent, bool keepVelocity);
    void Prepare(NavMeshAgent& agent);
    void Follow(NavMeshAgent& agent, float deltaTime);
    // Resting agents out of the step
    void ParkResting();
    void Park(NavMeshAgent& agent, bool parked);
    void WakeAll();
    float PathLength(const dtCrowdAgent& crowdAgent) const;

    // Agent requests (from NavMeshAgent)
    bool SetDestination(NavMeshAgent& agent, const Vector3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vector3& position);
    Vector3 Velocity(const NavMeshAgent& agent) const;
    void SetVelocity(NavMeshAgent& agent, const Vector3& velocity);
    float RemainingDistance(const NavMeshAgent& agent) const;
    bool HasPath(const NavMeshAgent& agent) const;
    bool PathPending(const NavMeshAgent& agent) const;
    bool IsOnNavMesh(const NavMeshAgent& agent) const;

    struct BakeResult {
        NavMeshPtr mesh;
        std::string error;
    };
    /// The mesh baked from `input`: the one baked ahead from the same input, else a new one.
    NavMeshPtr BuildMesh(const NavMeshInput& input);

    /// A world position in the mesh's space: y is brought within the mesh's heights.
    void ToMesh(const Vector3& position, float* out) const;

    World& _world;
    std::vector<NavMeshSurface*> _surfaces;
    std::vector<NavMeshAgent*> _agents;
    NavMeshPtr _mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> _query;
    std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
    dtCrowdAgent* _crowdAgents = nullptr;  // the crowd's slots
    int _crowdCount = 0;
    int _parkedCount = 0;
    unsigned _steps = 0;  // crowd steps taken, to share out periodic work
    Vector3 _meshMin{0.f};  // bounds of the mesh
    Vector3 _meshMax{0.f};
    bool _needsBake = true;
    NavMeshInput _aheadInput;
    std::future<BakeResult> _ahead;
    std::string _error;
    double _bakeSeconds = 0;
    int _bakeCount = 0;
    std::vector<int> _islands;  // by polygon: which connected part of the mesh it belongs to
    mutable std::vector<float> _straightPath;  // scratch for path lengths
    // Scratch for ParkResting
    struct RestingAgent {
        NavMeshAgent* agent;
        const dtCrowdAgent* crowdAgent;
        bool touching = false;
    };
    std::vector<RestingAgent> _resting;
    std::vector<const dtCrowdAgent*> _stepping;
};
