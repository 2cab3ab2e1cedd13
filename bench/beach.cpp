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

// The same frame with another number of visitors, to show what each one costs.
void BM_BeachFrameVisitors(benchmark::State& state) {
    {
        HeadlessGame game("beach-visitors", {{"Tutorial", "0"}});
        // The beach's manager makes its visitors at its start, the frame after the scene is loaded.
        while (!AIManager::Instance()) game.Frames(1);
        AIManager::Instance()->botCount = static_cast<int>(state.range(0));
        game.Frames(60 * 20);
        for (auto _ : state) game.runtime().Frame(0);
        state.counters["visitors"] = static_cast<double>(AIManager::Instance()->Visitors().size());
    }
}
BENCHMARK(BM_BeachFrameVisitors)->Arg(0)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
