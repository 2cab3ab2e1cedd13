// One frame of the loop with 1,000 idle components.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

// Times World::Step over components whose Update does nothing, after one untimed step that keeps
// their first frame out of the figure; the items reported are components stepped, not frames.
class Idle : public Component {
protected:
    void Update() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("Idle")->AddComponent<Idle>();
    world.Step(1.f / 60.f);
    for (auto _ : state) world.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
