// The detector's scan over 1,000 treasure points, and one full frame of the Game scene headless.
#include <benchmark/benchmark.h>

#include "bench/HeadlessGame.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/hunting/SectorDetector.h"
#include "game/hunting/SpawnZone.h"
#include "game/hunting/TreasureManager.h"
#include "game/hunting/TreasurePoint.h"

namespace {

void BM_DetectorScan(benchmark::State& state) {
    Random::InitState(1);
    World world;
    world.CreateObject("TreasureManager")->AddComponent<TreasureManager>();
    GameObject* detectorObject = world.CreateObject("Detector");
    auto* detector = detectorObject->AddComponent<SectorDetector>();
    world.Step(1.f / 60.f);
    // Ten zones of a hundred points each, spread over the beach as the scene spreads them.
    const Template point{"TreasurePoint", [](GameObject& root, const nlohmann::json&) {
                             root.AddComponent<TreasurePoint>();
                             root.AddComponent<SphereCollider>()->isTrigger = true;
                         }};
    for (int z = 0; z < 10; ++z) {
        GameObject* zoneObject = world.CreateObject("Zone");
        zoneObject->transform().SetPosition({(z % 5) * 10.f - 20.f, 0.f, (z / 5) * 20.f + 10.f});
        auto* zone = zoneObject->AddComponent<SpawnZone>();
        zone->pointPrefab = point;
        zone->size = {10.f, 1.f, 20.f};
        zone->treasureSpacing = 0.5f;
        zone->pointCount = static_cast<int>(state.range(0)) / 10;
        world.Step(1.f / 60.f);
        zone->RespawnPoints();
    }
    detectorObject->transform().SetPosition({0.f, 0.f, 20.f});
    for (auto _ : state) {
        detector->Detecting();
        benchmark::DoNotOptimize(detector->Distance());
    }
    state.counters["points"] = static_cast<double>(TreasureManager::Instance()->PointsList.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DetectorScan)->Arg(1000);

void BM_GameSceneFrame(benchmark::State& state) {
    HeadlessGame game("hunt");
    game.Frames(10);  // boot, the game scene and the hunt's first fill
    for (auto _ : state) game.runtime().Frame(0);
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
