// 10,000 running tweens advanced by one update, with the heap allocations an update makes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/Tween.h"

namespace {
// Counts allocations of the whole program from its start, so a reader has to take the difference
// between two readings.
size_t g_allocations = 0;
constexpr int TweenCount = 10000;
}  // namespace

// Counting replacement of the global allocator. GCC mistakes the malloc/free pair inside it for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    ++g_allocations;
    // malloc may return null for a size of zero, which would look like a failure; asking for one
    // byte avoids that.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so it must go back through free.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace {

void RunUpdates(benchmark::State& state, World& world) {
    world.Step(1.f / 60.f);  // sets the frame time the updates use
    TweenManager& tweens = TweenManager::Current();
    // Read after the setup and the first step, so their allocations are left out.
    const size_t before = g_allocations;
    for (auto _ : state) tweens.Update();
    // 500 allocations over 100 updates would show as 5.
    state.counters["allocations/update"] =
        benchmark::Counter(static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * TweenCount);
}

void BM_TweenUpdatePositions(benchmark::State& state) {
    World world;
    TweenManager::Install(world);
    for (int i = 0; i < TweenCount; ++i) {
        Transform& target = world.CreateObject("Target")->transform();
        // Endless loops keep all tweens running, so each update has the full load.
        Tween::Move(target, Vector3{static_cast<float>(i), 1.f, 2.f}, 1.f).SetLoops(-1, LoopType::Yoyo);
    }
    RunUpdates(state, world);
}
BENCHMARK(BM_TweenUpdatePositions)->Unit(benchmark::kMicrosecond);

void BM_TweenUpdateFloats(benchmark::State& state) {
    World world;
    TweenManager::Install(world);
    // Sized once: the lambdas below hold references to its elements, which growth would
    // invalidate.
    std::vector<float> values(TweenCount, 0.f);
    for (float& value : values) {
        Tween::To([&value] { return value; }, [&value](float v) { value = v; }, 1.f, 1.f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    RunUpdates(state, world);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenUpdateFloats)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
