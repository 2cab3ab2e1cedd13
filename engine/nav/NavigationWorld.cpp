#include "engine/nav/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/GroundPlane.h"
#include "engine/physics/Rigidbody.h"

// How agents move. The crowd owns each agent's position: every step it finds the next corners of the agent's
// path corridor, steers towards them round its neighbours (separation and velocity sampling), integrates under
// the acceleration limit and keeps the agent on the mesh. An agent's transform is written from the crowd after
// the step; a transform moved by code since then re-places the agent (the crowd cannot be told a position, so
// the agent leaves and joins again). Arrival is ours: near the end of the path the top speed is capped so the
// agent can brake to a stop at stoppingDistance, and once there its move target is dropped.

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kQueryNodes = 2048;
// Sizes the crowd's neighbour grid and how far from the mesh (twice this) a joining agent is still placed on it.
constexpr float kMaxAgentRadius = 2.f;
// Neighbours and walls this many radii away take part in steering.
constexpr float kQueryRangeRadii = 12.f;
constexpr float kPathOptimizationRadii = 30.f;
constexpr float kSeparationWeight = 2.f;
// The crowd slows agents into their goal, so they would only approach it: this close counts as arrived.
constexpr float kArrivalTolerance = 0.05f;
// Within this many radii of where it stops an agent steers straight, without sampling velocities: sampling keeps
// a radius from the mesh's borders, which already lie a radius from the walls, so a goal by a border (or in a
// corner) would never be reached.
constexpr float kFinalApproachRadii = 2.f;
// The share of the acceleration that braking for the stop plans on. With half, the speed keeps up with the
// braking curve frame by frame, and the last frame before the stop is at most one frame's acceleration.
constexpr float kBrakingShare = 0.5f;
// Each agent looks for shortcuts along its path (a ray cast) once in this many steps, in turn.
constexpr int kShortcutPeriod = 4;
// Below this speed an agent keeps its heading.
constexpr float kTurnSpeed = 0.05f;
constexpr unsigned char kWalkingFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                        DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
// At rest an agent neither steers nor samples velocities: it stays put unless others bump into it.
constexpr unsigned char kRestingFlags = 0;

float Distance2D(const float* a, const float* b) { return dtVdist2D(a, b); }

std::array<b2Vec2, 4> Corners(const Transform& transform, const b2Vec2& center, float halfX, float halfZ) {
    const b2Transform placement = GroundPlane::ToPlane(transform.Position(), transform.Rotation());
    const b2Vec2 offsets[4] = {{-halfX, -halfZ}, {halfX, -halfZ}, {halfX, halfZ}, {-halfX, halfZ}};
    std::array<b2Vec2, 4> corners;
    for (int i = 0; i < 4; ++i) corners[i] = b2Mul(placement, center + offsets[i]);
    return corners;
}

std::array<Vector3, 4> Quad(const NavMeshSurface& surface) {
    const Transform& transform = surface.transform();
    const Vector3 scale = transform.LossyScale();
    const float y = transform.Position().y;
    const auto corners = Corners(transform, b2Vec2(0, 0), std::abs(surface.size.x * scale.x) * 0.5f,
                                 std::abs(surface.size.y * scale.z) * 0.5f);
    std::array<Vector3, 4> quad;
    for (int i = 0; i < 4; ++i) quad[i] = GroundPlane::FromPlane(corners[i], y);
    return quad;
}

// Footprints follow Collider::BuildShape: the center is scaled, then the shape is placed by the object's turn.
std::array<Vector2, 4> Footprint(const BoxCollider& box) {
    const Transform& transform = box.transform();
    const Vector3 scale = transform.LossyScale();
    const auto corners = Corners(transform, b2Vec2(box.center.x * scale.x, box.center.z * scale.z),
                                 std::abs(box.size.x * scale.x) * 0.5f, std::abs(box.size.z * scale.z) * 0.5f);
    std::array<Vector2, 4> footprint;
    for (int i = 0; i < 4; ++i) footprint[i] = {corners[i].x, corners[i].y};
    return footprint;
}

NavMeshInput::Circle Footprint(const SphereCollider& sphere) {
    const Transform& transform = sphere.transform();
    const Vector3 scale = transform.LossyScale();
    const b2Transform placement = GroundPlane::ToPlane(transform.Position(), transform.Rotation());
    const b2Vec2 center = b2Mul(placement, b2Vec2(sphere.center.x * scale.x, sphere.center.z * scale.z));
    return {{center.x, center.y}, std::abs(sphere.radius) * std::max(std::abs(scale.x), std::abs(scale.z))};
}

/// Solid, not carried by a dynamic body (the nearest enabled Rigidbody on the object or above it) and not on an
/// agent: those move.
bool Blocks(const Collider& collider) {
    if (collider.isTrigger) return false;
    for (const Transform* level = &collider.transform(); level; level = level->Parent()) {
        const GameObject& object = level->gameObject();
        if (object.GetComponent<NavMeshAgent>()) return false;
        const auto* body = object.GetComponent<Rigidbody>();
        if (body && body->IsActiveAndEnabled()) return body->isKinematic;
    }
    return true;
}

/// The mesh's one tile, with a polygon search restricted to an island (a set of connected polygons).
struct MeshSearch {
    const dtNavMesh& mesh;
    const dtNavMeshQuery& query;
    const std::vector<int>& islands;  // by polygon index
    Vector3 meshMin;
    Vector3 meshMax;
    mutable std::vector<dtPolyRef> found;  // as many as the tile's polygons, so no query overflows

    int Island(dtPolyRef polygon) const {
        unsigned int salt = 0;
        unsigned int tile = 0;
        unsigned int index = 0;
        mesh.decodePolyId(polygon, salt, tile, index);
        return islands[index];
    }

    /// The nearest point to center of the polygons in the box (of the island, unless island < 0).
    void InBox(const float* center, float reach, int island, dtPolyRef& best, float* point, float& distance) const {
        const dtQueryFilter filter;
        const float extents[3] = {reach, meshMax.y - meshMin.y + 1.f, reach};
        int count = 0;
        query.queryPolygons(center, extents, &filter, found.data(), &count, static_cast<int>(found.size()));
        for (int i = 0; i < count; ++i) {
            if (island >= 0 && Island(found[i]) != island) continue;
            float closest[3];
            if (dtStatusFailed(query.closestPointOnPoly(found[i], center, closest, nullptr))) continue;
            const float d = Distance2D(center, closest);
            if (d < distance) {
                distance = d;
                best = found[i];
                dtVcopy(point, closest);
            }
        }
    }

    /// Boxes growing from the centre until one holds a polygon; then one box more, holding the whole circle out
    /// to that polygon's point, since a nearer polygon may lie outside the first box beside its corners.
    bool Nearest(const float* center, int island, dtPolyRef& best, float* point) const {
        const float span = std::max(meshMax.x - meshMin.x, meshMax.z - meshMin.z) +
                           std::max(std::abs(center[0] - meshMin.x), std::abs(center[2] - meshMin.z));
        best = 0;
        float distance = kInfinity;
        for (float reach = 2.f;; reach *= 4.f) {
            InBox(center, reach, island, best, point, distance);
            if (best) {
                if (distance > reach) InBox(center, distance + 0.01f, island, best, point, distance);
                return true;
            }
            if (reach > span) return false;
        }
    }
};

/// Labels each polygon of the tile with the index of its island, in polygon order.
std::vector<int> Islands(const dtMeshTile& tile) {
    const int count = tile.header->polyCount;
    std::vector<int> islands(static_cast<size_t>(count), -1);
    std::vector<int> pending;
    int next = 0;
    for (int start = 0; start < count; ++start) {
        if (islands[start] >= 0) continue;
        islands[start] = next;
        pending.push_back(start);
        while (!pending.empty()) {
            const dtPoly& poly = tile.polys[pending.back()];
            pending.pop_back();
            for (int edge = 0; edge < poly.vertCount; ++edge) {
                // An inner edge holds its neighbour's index + 1; 0 is a border, the flag a link to another tile.
                const unsigned short neighbour = poly.neis[edge];
                if (neighbour == 0 || (neighbour & DT_EXT_LINK)) continue;
                const int other = neighbour - 1;
                if (islands[other] >= 0) continue;
                islands[other] = next;
                pending.push_back(other);
            }
        }
        ++next;
    }
    return islands;
}

/// Whether the end of the path is among the steering corners, and if so how far it is along them.
bool NearEnd(const dtCrowdAgent& agent, float& length) {
    if (agent.ncorners == 0) {
        length = Distance2D(agent.npos, agent.corridor.getTarget());
        return true;
    }
    if (!(agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END)) return false;
    length = Distance2D(agent.npos, agent.cornerVerts);
    for (int i = 1; i < agent.ncorners; ++i) {
        length += Distance2D(&agent.cornerVerts[(i - 1) * 3], &agent.cornerVerts[i * 3]);
    }
    return true;
}

/// The crowd's parameters for the agent's settings, at rest.
dtCrowdAgentParams Parameters(const NavMeshAgent& agent) {
    dtCrowdAgentParams params{};
    params.radius = std::max(agent.radius, 0.01f);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = std::max(agent.acceleration, 0.f);
    params.maxSpeed = std::max(agent.speed, 0.f);
    params.collisionQueryRange = params.radius * kQueryRangeRadii;
    params.pathOptimizationRange = params.radius * kPathOptimizationRadii;
    params.separationWeight = kSeparationWeight;
    params.updateFlags = kRestingFlags;
    return params;
}

/// This step's parameters: the agent's settings and what it steers by. `turn` shares out the shortcut checks.
void Steer(const NavMeshAgent& agent, unsigned turn, dtCrowdAgent& crowdAgent) {
    dtCrowdAgentParams params = Parameters(agent);
    if (crowdAgent.targetState == DT_CROWDAGENT_TARGET_NONE || agent.isStopped) {
        params.maxSpeed = 0;
        crowdAgent.params = params;
        return;
    }
    params.updateFlags = kWalkingFlags;
    // Velocity sampling is for steering round other agents (the count is the last step's): the path already
    // keeps clear of walls.
    if (crowdAgent.nneis == 0) params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    if (turn % kShortcutPeriod != 0) params.updateFlags &= ~DT_CROWD_OPTIMIZE_VIS;
    // Brake in time: the fastest speed from which part of the acceleration still stops the agent at
    // stoppingDistance.
    float left = 0;
    if (crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID && NearEnd(crowdAgent, left)) {
        const float room = std::max(left - agent.stoppingDistance, 0.f);
        params.maxSpeed = std::min(params.maxSpeed, std::sqrt(2.f * kBrakingShare * params.maxAcceleration * room));
        if (room <= params.radius * kFinalApproachRadii) params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    crowdAgent.params = params;
}

/// At rest for the crowd: no search running, nothing to steer for (no target, or held by isStopped on a path that
/// reaches its target), no velocity, and the last step left it where it was. Unless another agent comes within
/// reach, a crowd step leaves such an agent exactly as it is.
bool Resting(const NavMeshAgent& agent, const dtCrowdAgent& crowdAgent) {
    if (crowdAgent.state != DT_CROWDAGENT_STATE_WALKING) return false;
    const bool held = crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID && agent.isStopped &&
                      crowdAgent.corridor.getLastPoly() == crowdAgent.targetRef;
    if (crowdAgent.targetState != DT_CROWDAGENT_TARGET_NONE && !held) return false;
    const auto still = [](const float* v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; };
    return still(crowdAgent.vel) && still(crowdAgent.dvel);
}

/// Closer than `reach` on the ground, with room for round-off.
bool Within(const dtCrowdAgent& a, const dtCrowdAgent& b, float reach) {
    constexpr float kMargin = 0.1f;
    return dtVdist2DSqr(a.npos, b.npos) <= (reach + kMargin) * (reach + kMargin);
}

void Turn(Transform& transform, const float* velocity, float maxDegrees) {
    const Vector3 heading{velocity[0], 0.f, velocity[2]};
    if (heading.x * heading.x + heading.z * heading.z < kTurnSpeed * kTurnSpeed) return;
    transform.SetRotation(Math::RotateTowards(transform.Rotation(), Math::LookRotation(heading), maxDegrees));
}

}  // namespace

// ---------------------------------------------------------------- set-up

void NavigationWorld::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
void NavigationWorld::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavigationWorld::NavigationWorld(World& world) : _world(world) {}

// A world removes its objects before its subsystems, so nothing is registered any more by now.
NavigationWorld::~NavigationWorld() = default;

NavigationWorld& NavigationWorld::Install(World& world) {
    if (auto* existing = world.GetSubsystem<NavigationWorld>()) return *existing;
    NavigationWorld& navigation = world.AddSubsystem<NavigationWorld>(world);
    // After Update and the routines (where scripts set destinations), before LateUpdate (where cameras follow).
    world.AddHook(FrameStage::Tweens, [&navigation, &world] { navigation.Step(world.time().deltaTime); });
    for (NavMeshSurface* surface : world.FindObjectsOfType<NavMeshSurface>()) {
        if (surface->IsActiveAndEnabled()) navigation.Register(*surface);
    }
    for (NavMeshAgent* agent : world.FindObjectsOfType<NavMeshAgent>()) {
        if (agent->IsActiveAndEnabled()) navigation.Register(*agent);
    }
    return navigation;
}

NavigationWorld* NavigationWorld::Get() {
    return World::HasCurrent() ? World::Current().GetSubsystem<NavigationWorld>() : nullptr;
}

int NavigationWorld::PolygonCount() const {
    if (!_mesh) return 0;
    const dtMeshTile* tile = std::as_const(*_mesh).getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

// ---------------------------------------------------------------- registration

void NavigationWorld::Register(NavMeshSurface& surface) {
    if (surface._navigation) return;
    surface._navigation = this;
    _surfaces.push_back(&surface);
    SurfacesChanged();
}

void NavigationWorld::Unregister(NavMeshSurface& surface) {
    std::erase(_surfaces, &surface);
    surface._navigation = nullptr;
    SurfacesChanged();
}

void NavigationWorld::Register(NavMeshAgent& agent) {
    if (agent._navigation) return;
    agent._navigation = this;
    agent._index = _agents.size();
    _agents.push_back(&agent);
    agent._hasDestination = false;
    agent._arrived = false;
    Join(agent);
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
    Leave(agent);
    NavMeshAgent* last = _agents.back();
    _agents[agent._index] = last;
    last->_index = agent._index;
    _agents.pop_back();
    agent._navigation = nullptr;
    agent._hasDestination = false;
    agent._arrived = false;
}

// ---------------------------------------------------------------- baking

void NavigationWorld::SurfacesChanged() {
    // The old scene's mesh must not serve the new one, even for a frame.
    DropMesh();
    _needsBake = true;
    _error.clear();
}

void NavigationWorld::DropMesh() {
    for (NavMeshAgent* agent : _agents) {
        agent->_crowdIndex = -1;
        agent->_parked = false;
    }
    _crowdCount = 0;
    _parkedCount = 0;
    _crowd.reset();
    _crowdAgents = nullptr;
    _query.reset();
    _mesh.reset();
}

bool NavigationWorld::EnsureBaked() {
    if (_needsBake) Bake();
    return _crowd != nullptr;
}

bool NavigationWorld::Bake() {
    _needsBake = false;
    DropMesh();
    _error.clear();
    if (_surfaces.empty()) {
        if (!_agents.empty()) _error = "the scene has NavMeshAgents but no NavMeshSurface";
        return false;
    }
    ++_bakeCount;
    // Timed for reports only; nothing that moves depends on it.
    const auto start = std::chrono::steady_clock::now();
    NavMeshInput input;
    if (CollectInput(input)) {
        _mesh = BuildMesh(input);
        if (!_mesh) _error = "navigation mesh: " + _error;
    }
    if (_mesh && !StartCrowd()) {
        DropMesh();
        _error = "navigation mesh: could not start the crowd";
    }
    _bakeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!_mesh) return false;
    for (NavMeshAgent* agent : _agents) Join(*agent);
    return true;
}

void NavigationWorld::BakeAhead() {
    if (!_needsBake || _surfaces.empty() || _ahead.valid()) return;
    NavMeshInput input;
    std::string error;
    if (!Gather(_world, {_surfaces.begin(), _surfaces.end()}, input, error)) return;
    _aheadInput = input;
    _ahead = std::async(std::launch::async, [input = std::move(input)] {
        BakeResult result;
        result.mesh = NavMeshBuilder::Build(input, result.error);
        return result;
    });
}

NavMeshPtr NavigationWorld::BuildMesh(const NavMeshInput& input) {
    if (_ahead.valid()) {
        BakeResult ahead = _ahead.get();
        if (_aheadInput == input) {
            _error = std::move(ahead.error);
            return std::move(ahead.mesh);
        }
    }
    return NavMeshBuilder::Build(input, _error);
}

bool NavigationWorld::CollectInput(NavMeshInput& input) {
    return Gather(_world, {_surfaces.begin(), _surfaces.end()}, input, _error);
}

bool NavigationWorld::Gather(const World& world, const std::vector<const NavMeshSurface*>& surfaces,
                             NavMeshInput& input, std::string& error) {
    input.agentRadius = 0;
    input.cellSize = std::numeric_limits<float>::max();
    for (const NavMeshSurface* surface : surfaces) {
        if (!(surface->size.x > 0 && surface->size.y > 0 && surface->cellSize > 0)) {
            error = "NavMeshSurface on '" + surface->gameObject().Name() + "' needs a size and a cell size above 0";
            return false;
        }
        input.surfaces.push_back(Quad(*surface));
        input.agentRadius = std::max(input.agentRadius, surface->agentRadius);
        input.cellSize = std::min(input.cellSize, surface->cellSize);
    }
    for (const Collider* collider : world.FindObjectsOfType<Collider>()) {
        if (!collider->IsActiveAndEnabled() || !Blocks(*collider)) continue;
        if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
            input.boxes.push_back(Footprint(*box));
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
            input.circles.push_back(Footprint(*sphere));
        }
    }
    return true;
}

std::string NavigationWorld::BakeProblem(const World& world) {
    const std::vector<NavMeshSurface*> found = world.FindObjectsOfType<NavMeshSurface>(true);
    if (found.empty()) return "no NavMeshSurface is loaded";
    NavMeshInput input;
    std::string error;
    if (!Gather(world, {found.begin(), found.end()}, input, error)) return error;
    return NavMeshBuilder::Build(input, error) ? std::string() : "no navigation mesh can be baked: " + error;
}

bool NavigationWorld::StartCrowd() {
    _query.reset(dtAllocNavMeshQuery());
    if (!_query || dtStatusFailed(_query->init(_mesh.get(), kQueryNodes))) return false;
    _crowd.reset(dtAllocCrowd());
    if (!_crowd || !_crowd->init(kMaxAgents, kMaxAgentRadius, _mesh.get())) return false;
    // The crowd keeps its agents in one array, slot by slot.
    _crowdAgents = _crowd->getEditableAgent(0);
    // Few velocity samples (the crowd's "medium" setting): agents on a beach meet few others at a time.
    dtObstacleAvoidanceParams avoidance = *_crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    _crowd->setObstacleAvoidanceParams(0, &avoidance);
    const dtMeshTile& tile = *std::as_const(*_mesh).getTile(0);
    _meshMin = {tile.header->bmin[0], tile.header->bmin[1], tile.header->bmin[2]};
    _meshMax = {tile.header->bmax[0], tile.header->bmax[1], tile.header->bmax[2]};
    _islands = Islands(tile);
    return true;
}

void NavigationWorld::ToMesh(const Vector3& position, float* out) const {
    out[0] = position.x;
    out[1] = std::clamp(position.y, _meshMin.y, _meshMax.y);
    out[2] = position.z;
}

bool NavigationWorld::NearestPoint(const Vector3& position, Vector3& nearest) const {
    if (!_query) return false;
    float center[3];
    ToMesh(position, center);
    dtPolyRef polygon = 0;
    float point[3];
    const MeshSearch search{*_mesh, *_query, _islands, _meshMin, _meshMax, std::vector<dtPolyRef>(_islands.size())};
    if (!search.Nearest(center, -1, polygon, point)) return false;
    nearest = {point[0], point[1], point[2]};
    return true;
}

// ---------------------------------------------------------------- the frame step

void NavigationWorld::Step(float deltaTime) {
    if (_needsBake && (!_surfaces.empty() || !_agents.empty())) Bake();
    if (!_crowd || !(deltaTime > 0)) return;
    ++_steps;
    for (NavMeshAgent* agent : _agents) Prepare(*agent);
    ParkResting();
    _crowd->update(deltaTime, nullptr);
    for (NavMeshAgent* agent : _agents) Follow(*agent, deltaTime);
}

void NavigationWorld::Prepare(NavMeshAgent& agent) {
    if (agent._crowdIndex < 0) Join(agent);
    dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    if (!crowdAgent) return;
    const Vector3 position = agent.transform().Position();
    if (position.x != agent._positionWritten.x || position.z != agent._positionWritten.z) {
        Leave(agent);
        Join(agent);
        crowdAgent = CrowdAgent(agent);
        if (!crowdAgent) return;
    }
    if (agent.isStopped && !agent._stoppedApplied) dtVset(crowdAgent->vel, 0, 0, 0);
    agent._stoppedApplied = agent.isStopped;
    Steer(agent, _steps + static_cast<unsigned>(agent._crowdIndex), *crowdAgent);
}

void NavigationWorld::Follow(NavMeshAgent& agent, float deltaTime) {
    dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    if (!crowdAgent || crowdAgent->state != DT_CROWDAGENT_STATE_WALKING) return;
    const Vector3 meshPosition{crowdAgent->npos[0], crowdAgent->npos[1], crowdAgent->npos[2]};
    agent._settled = meshPosition == agent._meshPosition;
    agent._meshPosition = meshPosition;
    Transform& transform = agent.transform();
    transform.SetPosition({crowdAgent->npos[0], transform.Position().y, crowdAgent->npos[2]});
    // Read back what the transform holds, so that float round-off is not taken for a move by code.
    agent._positionWritten = transform.Position();

    float left = 0;
    if (crowdAgent->targetState == DT_CROWDAGENT_TARGET_VALID && NearEnd(*crowdAgent, left) &&
        left <= std::max(agent.stoppingDistance, kArrivalTolerance)) {
        agent._arrived = true;
        Halt(agent, false);
    } else if (crowdAgent->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        agent._hasDestination = false;
        Halt(agent, true);
    }
    if (agent.updateRotation) Turn(transform, crowdAgent->vel, agent.angularSpeed * deltaTime);
}

// ---------------------------------------------------------------- resting agents

void NavigationWorld::ParkResting() {
    _stepping.clear();
    _resting.clear();
    for (NavMeshAgent* agent : _agents) {
        const dtCrowdAgent* crowdAgent = CrowdAgent(*agent);
        if (!crowdAgent) continue;
        if (agent->_settled && Resting(*agent, *crowdAgent)) {
            _resting.push_back({agent, crowdAgent});
        } else {
            _stepping.push_back(crowdAgent);
            Park(*agent, false);
        }
    }
    // Resting agents that touch each other push each other. (One that takes the step and touches a resting agent
    // reaches it, below.)
    for (size_t i = 0; i < _resting.size(); ++i) {
        for (size_t j = i + 1; j < _resting.size(); ++j) {
            const dtCrowdAgent& a = *_resting[i].crowdAgent;
            const dtCrowdAgent& b = *_resting[j].crowdAgent;
            if (Within(a, b, a.params.radius + b.params.radius)) _resting[i].touching = _resting[j].touching = true;
        }
    }
    const auto wake = [this](const RestingAgent& resting) {
        Park(*resting.agent, false);
        _stepping.push_back(resting.crowdAgent);
    };
    std::erase_if(_resting, [&](const RestingAgent& resting) {
        if (resting.touching) wake(resting);
        return resting.touching;
    });
    // A resting agent within reach of one that takes the step is its neighbour in it, so takes the step too; in
    // turn so do the resting agents within its reach.
    while (!_stepping.empty() && !_resting.empty()) {
        const dtCrowdAgent& stepping = *_stepping.back();
        _stepping.pop_back();
        std::erase_if(_resting, [&](const RestingAgent& resting) {
            const dtCrowdAgent& crowdAgent = *resting.crowdAgent;
            const float reach = std::max(crowdAgent.params.collisionQueryRange, stepping.params.collisionQueryRange);
            if (!Within(crowdAgent, stepping, reach)) return false;
            wake(resting);
            return true;
        });
    }
    for (const RestingAgent& resting : _resting) Park(*resting.agent, true);
}

void NavigationWorld::Park(NavMeshAgent& agent, bool parked) {
    if (agent._parked == parked) return;
    // The crowd steps only its active agents; the slot keeps everything else.
    CrowdAgent(agent)->active = !parked;
    agent._parked = parked;
    _parkedCount += parked ? 1 : -1;
}

void NavigationWorld::WakeAll() {
    if (_parkedCount == 0) return;
    for (NavMeshAgent* agent : _agents) Park(*agent, false);
}

// ---------------------------------------------------------------- agents in the crowd

dtCrowdAgent* NavigationWorld::CrowdAgent(const NavMeshAgent& agent) const {
    return agent._crowdIndex >= 0 ? _crowdAgents + agent._crowdIndex : nullptr;
}

void NavigationWorld::Join(NavMeshAgent& agent) {
    if (!_crowd || agent._crowdIndex >= 0 || _crowdCount >= kMaxAgents) return;
    // A parked agent's slot looks free to the crowd.
    WakeAll();
    const Vector3 position = agent.transform().Position();
    float at[3];
    ToMesh(position, at);
    const dtCrowdAgentParams params = Parameters(agent);
    agent._crowdIndex = _crowd->addAgent(at, &params);
    if (agent._crowdIndex < 0) return;
    ++_crowdCount;
    agent._positionWritten = position;
    agent._settled = false;
    agent._stoppedApplied = agent.isStopped;
    if (agent._hasDestination && !agent._arrived) RequestDestination(agent, agent._destination);
}

void NavigationWorld::Leave(NavMeshAgent& agent) {
    if (agent._crowdIndex < 0) return;
    Park(agent, false);
    _crowd->removeAgent(agent._crowdIndex);
    agent._crowdIndex = -1;
    --_crowdCount;
}

bool NavigationWorld::RequestDestination(NavMeshAgent& agent, const Vector3& target) {
    dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    if (!crowdAgent || crowdAgent->state != DT_CROWDAGENT_STATE_WALKING) return false;
    float center[3];
    ToMesh(target, center);
    // Only the agent's own island can be reached.
    const MeshSearch search{*_mesh, *_query, _islands, _meshMin, _meshMax, std::vector<dtPolyRef>(_islands.size())};
    dtPolyRef polygon = 0;
    float nearest[3];
    if (!search.Nearest(center, search.Island(crowdAgent->corridor.getFirstPoly()), polygon, nearest) ||
        !_crowd->requestMoveTarget(agent._crowdIndex, polygon, nearest)) {
        agent._hasDestination = false;
        return false;
    }
    // The caller's height is kept: the mesh floats a cell above the ground.
    agent._destination = {nearest[0], target.y, nearest[2]};
    agent._hasDestination = true;
    agent._arrived = false;
    return true;
}

void NavigationWorld::Halt(NavMeshAgent& agent, bool keepVelocity) {
    dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    if (!crowdAgent) return;
    _crowd->resetMoveTarget(agent._crowdIndex);
    // Resting agents are not steered, so their last desired velocity would linger.
    dtVset(crowdAgent->dvel, 0, 0, 0);
    dtVset(crowdAgent->nvel, 0, 0, 0);
    crowdAgent->desiredSpeed = 0;
    crowdAgent->params.updateFlags = kRestingFlags;
    if (!keepVelocity) dtVset(crowdAgent->vel, 0, 0, 0);
}

float NavigationWorld::PathLength(const dtCrowdAgent& crowdAgent) const {
    float length = 0;
    if (NearEnd(crowdAgent, length)) return length;
    const dtPathCorridor& corridor = crowdAgent.corridor;
    const int capacity = corridor.getPathCount() + 2;
    _straightPath.resize(static_cast<size_t>(capacity) * 3);
    int count = 0;
    if (dtStatusFailed(_query->findStraightPath(crowdAgent.npos, corridor.getTarget(), corridor.getPath(),
                                                corridor.getPathCount(), _straightPath.data(), nullptr, nullptr,
                                                &count, capacity))) {
        return kInfinity;
    }
    for (int i = 1; i < count; ++i) length += Distance2D(&_straightPath[(i - 1) * 3], &_straightPath[i * 3]);
    return length;
}

// ---------------------------------------------------------------- agent requests

bool NavigationWorld::SetDestination(NavMeshAgent& agent, const Vector3& target) {
    EnsureBaked();
    return IsOnNavMesh(agent) && RequestDestination(agent, target);
}

void NavigationWorld::ResetPath(NavMeshAgent& agent) {
    agent._hasDestination = false;
    agent._arrived = false;
    Halt(agent, true);
}

bool NavigationWorld::Warp(NavMeshAgent& agent, const Vector3& position) {
    agent.transform().SetPosition(position);
    agent._hasDestination = false;
    agent._arrived = false;
    EnsureBaked();
    Leave(agent);
    Join(agent);
    if (!IsOnNavMesh(agent)) return false;
    const dtCrowdAgent& crowdAgent = *CrowdAgent(agent);
    agent.transform().SetPosition({crowdAgent.npos[0], position.y, crowdAgent.npos[2]});
    agent._positionWritten = agent.transform().Position();
    return true;
}

Vector3 NavigationWorld::Velocity(const NavMeshAgent& agent) const {
    const dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    return crowdAgent ? Vector3{crowdAgent->vel[0], 0.f, crowdAgent->vel[2]} : Vector3{0.f};
}

void NavigationWorld::SetVelocity(NavMeshAgent& agent, const Vector3& velocity) {
    if (dtCrowdAgent* crowdAgent = CrowdAgent(agent)) dtVset(crowdAgent->vel, velocity.x, 0, velocity.z);
}

float NavigationWorld::RemainingDistance(const NavMeshAgent& agent) const {
    const dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    if (!crowdAgent || !agent._hasDestination) return kInfinity;
    if (agent._arrived) {
        const float destination[3] = {agent._destination.x, 0.f, agent._destination.z};
        return Distance2D(crowdAgent->npos, destination);
    }
    if (crowdAgent->targetState != DT_CROWDAGENT_TARGET_VALID) return kInfinity;
    return PathLength(*crowdAgent);
}

bool NavigationWorld::HasPath(const NavMeshAgent& agent) const {
    const dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    return crowdAgent && agent._hasDestination &&
           (agent._arrived || crowdAgent->targetState == DT_CROWDAGENT_TARGET_VALID);
}

bool NavigationWorld::PathPending(const NavMeshAgent& agent) const {
    const dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    if (!crowdAgent || !agent._hasDestination || agent._arrived) return false;
    const unsigned char state = crowdAgent->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavigationWorld::IsOnNavMesh(const NavMeshAgent& agent) const {
    const dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    return crowdAgent && crowdAgent->state == DT_CROWDAGENT_STATE_WALKING;
}
