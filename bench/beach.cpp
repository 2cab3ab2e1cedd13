// One full headless frame of the Game scene with its authored beach life: the visitors walking to and resting
// at their spots and sunbeds, the swimmers, every walker's footprint trail and the camera's palm test.
#include <benchmark/benchmark.h>

#include "bench/HeadlessGame.h"
#include "engine/core/World.h"
#include "game/player/TrailGenerator.h"
#include "game/population/AIManager.h"
#include "game/population/Swimmer.h"

namespace {

void BM_BeachFrame(benchmark::State& state) {
    {
        HeadlessGame game("beach", {{"Tutorial", "0"}});
        // Past the start, with the visitors spread over their activities.
        game.Frames(60 * 20);
        for (auto _ : state) game.runtime().Frame(0);
        state.counters["visitors"] = static_cast<double>(AIManager::Instance()->Visitors().size());
        state.counters["swimmers"] = static_cast<double>(World::Current().FindObjectsOfType<Swimmer>().size());
        state.counters["trails"] = static_cast<double>(TrailGenerator::All().size());
    }
}
BENCHMARK(BM_BeachFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
