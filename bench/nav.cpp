// Navigation on a beach-sized ground: 120 x 120 with 15 buildings, fences and sheds as box colliders.
// The bake reads the scene and builds the mesh and the crowd; the crowd step walks 40 agents between random
// points of the beach, each taking a new point when it arrives, as customers do.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/Collider.h"

namespace {

constexpr float kHalfBeach = 60;
constexpr float kFrameTime = 1.f / 60.f;

struct Beach {
    World world;
    NavigationWorld& navigation = NavigationWorld::Install(world);
    std::vector<NavMeshAgent*> agents;

    explicit Beach(int agentCount) {
        Random::InitState(11);
        world.CreateObject("Sand")->AddComponent<NavMeshSurface>()->size = {2 * kHalfBeach, 2 * kHalfBeach};
        // Footprints of the beach's kinds of scenery: shop, bungalow, bus stop, fences, kiosks, towers.
        const Vector2 sizes[] = {{4, 3.3f}, {3.9f, 5.6f}, {3.7f, 0.3f}, {0.6f, 30}, {30, 0.6f}, {2, 2},
                                 {6, 4},    {1.5f, 1.5f}, {8, 0.4f},   {3, 3},     {5, 2.5f},  {2.5f, 6},
                                 {0.4f, 12}, {4, 4},      {7, 3}};
        for (const Vector2& size : sizes) {
            GameObject* building = world.CreateObject("Building");
            building->transform().SetPosition({Random::Range(-50.f, 50.f), 0, Random::Range(-50.f, 50.f)});
            building->transform().SetEulerAngles({0, 15.f * Random::Range(0, 6), 0});
            building->AddComponent<BoxCollider>()->size = {size.x, 1, size.y};
        }
        for (int i = 0; i < agentCount; ++i) {
            GameObject* customer = world.CreateObject("Customer");
            customer->transform().SetPosition(RandomPoint());
            agents.push_back(customer->AddComponent<NavMeshAgent>());
        }
        world.Step(kFrameTime);  // creation step and the bake
    }

    static Vector3 RandomPoint() {
        return {Random::Range(-kHalfBeach, kHalfBeach), 0, Random::Range(-kHalfBeach, kHalfBeach)};
    }

    /// A new point for every agent that has come to rest.
    void Retarget() {
        for (NavMeshAgent* agent : agents) {
            if (!agent->PathPending() && agent->Velocity() == Vector3{0.f}) agent->SetDestination(RandomPoint());
        }
    }
};

void BM_BakeBeach(benchmark::State& state) {
    Beach beach(0);
    for (auto _ : state) {
        if (!beach.navigation.Bake()) state.SkipWithError(beach.navigation.LastError().c_str());
    }
    state.counters["polygons"] = beach.navigation.PolygonCount();
    state.counters["bake_ms"] = beach.navigation.BakeSeconds() * 1e3;
}
BENCHMARK(BM_BakeBeach)->Unit(benchmark::kMillisecond);

void BM_CrowdStep40Agents(benchmark::State& state) {
    Beach beach(40);
    // Start them walking and let paths settle.
    for (int i = 0; i < 120; ++i) {
        beach.Retarget();
        beach.navigation.Step(kFrameTime);
    }
    for (auto _ : state) {
        beach.Retarget();
        beach.navigation.Step(kFrameTime);
    }
    int walking = 0;
    for (const NavMeshAgent* agent : beach.agents) walking += agent->Velocity() != Vector3{0.f};
    state.counters["walking"] = walking;
}
BENCHMARK(BM_CrowdStep40Agents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
