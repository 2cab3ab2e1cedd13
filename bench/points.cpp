// A frame of the hunt as the number of treasure points grows: 16 to 1,024 points in zones of 16, each point a
// trigger volume placed by its zone, and the player's body walking a circle with the detector's volume ahead of it.
// The cost should grow with the points, not with their pairs.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/hunting/SectorDetector.h"
#include "game/hunting/SpawnZone.h"
#include "game/hunting/TreasureManager.h"
#include "game/hunting/TreasurePoint.h"

namespace {

// Builds a hunt of the requested size zone by zone, then times whole frames while the player's
// body is steered round a circle. Each Frame() sets the velocity before stepping the whole world,
// not the physics alone. The point and pair counts are read after the loop, so the time can be
// compared with the growth of both.
constexpr float kFrameTime = 1.f / 60.f;
constexpr int kPointsPerZone = 16;

struct Hunt {
    static constexpr float kPathRadius = 12;
    static constexpr float kSpeed = 5;

    World world;
    PhysicsWorld& physics = PhysicsWorld::Install(world);
    Rigidbody* player = nullptr;
    float phase = 0;

    explicit Hunt(int pointCount) {
        Random::InitState(3);
        world.CreateObject("TreasureManager")->AddComponent<TreasureManager>();
        const Template point{"TreasurePoint", [](GameObject& root, const nlohmann::json&) {
                                 root.AddComponent<TreasurePoint>();
                                 auto* volume = root.AddComponent<SphereCollider>();
                                 volume->isTrigger = true;
                                 volume->radius = 0.55f;
                             }};
        // Whole zones only: a count that is not a multiple of 16 would lose its remainder. For
        // 1,024 points this gives 64 zones in 8 columns; for 64 points, 4 zones in 2.
        const int zones = pointCount / kPointsPerZone;
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(zones))));
        for (int z = 0; z < zones; ++z) {
            GameObject* zoneObject = world.CreateObject("Zone");
            // A pitch of 12 for zones 10 wide leaves 2 between neighbours. With 8 columns, x runs
            // from -48 to 36 and z from 0 to 84.
            zoneObject->transform().SetPosition(
                {static_cast<float>(z % columns) * 12.f - 6.f * columns, 0.f, static_cast<float>(z / columns) * 12.f});
            auto* zone = zoneObject->AddComponent<SpawnZone>();
            zone->pointPrefab = point;
            zone->size = {10.f, 1.f, 10.f};
            // Wider than a point's trigger sphere, which is 1.1 across, so points this far apart
            // do not touch.
            zone->treasureSpacing = 1.2f;
            zone->pointCount = kPointsPerZone;
            // The zone goes through a step before it is asked for points. This repeats for each
            // zone, 64 times for the largest hunt, all before timing begins.
            world.Step(kFrameTime);
            zone->RespawnPoints();
        }
        GameObject* body = world.CreateObject("Player");
        body->transform().SetPosition({kPathRadius, 0.f, 0.f});
        player = body->AddComponent<Rigidbody>();
        player->fixedRotation = true;
        GameObject* coil = world.CreateObject("Detector", &body->transform());
        coil->transform().SetLocalPosition({0.f, 0.f, 1.2f});
        coil->SetTag(TreasurePoint::kDetectorTag);
        coil->AddComponent<SphereCollider>()->isTrigger = true;
        coil->AddComponent<SectorDetector>();
        world.Step(kFrameTime);
    }

    void Frame() {
        // About 0.0069 radians a frame, so a lap takes roughly 905 frames.
        phase += kSpeed * kFrameTime / kPathRadius;
        player->SetVelocity(Vector3{-std::sin(phase), 0, std::cos(phase)} * kSpeed);
        world.Step(kFrameTime);
    }
};

void BM_HuntFrameWithPoints(benchmark::State& state) {
    Hunt hunt(static_cast<int>(state.range(0)));
    for (auto _ : state) hunt.Frame();
    state.counters["points"] = static_cast<double>(TreasureManager::Instance()->PointsList.size());
    state.counters["pairs"] = static_cast<double>(hunt.physics.PairCount());
}
// The sizes run 16, 64, 256 and 1,024, each a whole number of zones.
BENCHMARK(BM_HuntFrameWithPoints)->RangeMultiplier(4)->Range(16, 1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
