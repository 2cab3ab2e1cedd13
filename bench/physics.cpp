// Physics fixed step with trigger dispatch: 300 static trigger boxes over a 100 x 100 beach and one dynamic body
// carrying three child trigger volumes, steered round a circle through them. The boxes lie apart, one in each
// cell of a grid, as treasure points do; the scattered variant places them at random, so many overlap each other
// and report every step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Builds a seeded beach of trigger boxes and a moving body, then times two things on it: a physics
// step with its trigger callbacks, and a single raycast. For the step, Steer() sets the body's
// velocity and FixedStep() follows, while the components on the points and the body add their
// callbacks to one shared static count. The benchmark turns that count into callbacks per step.
class CallCounter : public Component {
public:
    static inline long calls = 0;
    void OnTriggerEnter(Collider&) override { ++calls; }
    void OnTriggerStay(Collider&) override { ++calls; }
    void OnTriggerExit(Collider&) override { ++calls; }
};

struct Beach {
    static constexpr float kPathRadius = 30;
    static constexpr float kSpeed = 8;

    // Must stay declared before `physics`, whose initialiser takes it: members are built in
    // declaration order.
    World world;
    PhysicsWorld& physics = PhysicsWorld::Install(world);
    Rigidbody* player = nullptr;
    float phase = 0;

    explicit Beach(bool scattered) {
        Random::InitState(7);
        constexpr int kColumns = 20;
        constexpr int kRows = 15;
        constexpr float kCellX = 100.f / kColumns;
        constexpr float kCellZ = 100.f / kRows;
        for (int i = 0; i < kColumns * kRows; ++i) {
            GameObject* point = world.CreateObject("Point");
            // Cells are 5 by about 6.67. A box reaches 1 from its centre and the shift adds at
            // most 1, so it stays within 2 of the cell's middle and neighbours keep a gap of at
            // least 1.
            const Vector3 inCell{-50.f + kCellX * (i % kColumns + 0.5f) + Random::Range(-1.f, 1.f), 0,
                                 -50.f + kCellZ * (i / kColumns + 0.5f) + Random::Range(-1.f, 1.f)};
            // Drawn even when the grid is used, so both variants take the same run of random
            // numbers.
            const Vector3 anywhere{Random::Range(-50.f, 50.f), 0, Random::Range(-50.f, 50.f)};
            point->transform().SetPosition(scattered ? anywhere : inCell);
            auto* volume = point->AddComponent<BoxCollider>();
            volume->isTrigger = true;
            volume->size = {2, 1, 2};
            point->AddComponent<CallCounter>();
        }
        GameObject* root = world.CreateObject("Player");
        root->transform().SetPosition({kPathRadius, 0, 0});
        player = root->AddComponent<Rigidbody>();
        player->fixedRotation = true;
        root->AddComponent<CallCounter>();
        for (int i = 0; i < 3; ++i) {
            GameObject* child = world.CreateObject("Volume", &root->transform());
            child->transform().SetLocalPosition({i - 1.f, 0, 1});
            auto* volume = child->AddComponent<SphereCollider>();
            volume->isTrigger = true;
            volume->radius = 0.5f + i;
        }
        world.Step(Clock::FixedDeltaTime());  // creation step and a first fixed step
    }

    void Steer() {
        // Distance over radius gives the angle for one step: 8 / 30 is about 0.27 radians a
        // second, or a lap in some 23.6 simulated seconds. The velocity is the circle's tangent:
        // at phase 0 it points along +z, matching the start at (30, 0, 0).
        phase += kSpeed * Clock::FixedDeltaTime() / kPathRadius;
        player->SetVelocity(Vector3{-std::sin(phase), 0, std::cos(phase)} * kSpeed);
    }
};

void BM_FixedStepWithTriggers(benchmark::State& state) {
    Beach beach(state.range(0) != 0);
    // The count outlives each beach and the library may call this function several times, so it
    // starts again here, after the step the constructor has already run.
    CallCounter::calls = 0;
    for (auto _ : state) {
        beach.Steer();
        beach.physics.FixedStep();
    }
    state.counters["callbacks/step"] =
        benchmark::Counter(static_cast<double>(CallCounter::calls) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FixedStepWithTriggers)->ArgName("scattered")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Beach beach(false);
    int hits = 0;
    for (auto _ : state) {
        // A new ray each time averages over hits and misses; drawing it is part of the measured
        // time.
        const Vector3 origin{Random::Range(-50.f, 50.f), 0, Random::Range(-50.f, 50.f)};
        const Vector2 direction = Random::InsideUnitCircle();
        RaycastHit hit;
        hits += beach.physics.Raycast(origin, {direction.x, 0, direction.y}, 20, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit rate"] = benchmark::Counter(hits / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Raycast);

}  // namespace

BENCHMARK_MAIN();
