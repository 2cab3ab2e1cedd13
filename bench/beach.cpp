// One full headless frame of the Game scene with its authored beach life: the visitors walking to and resting
// at their spots and sunbeds, the swimmers, every walker's footprint trail and the camera's palm test.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Runtime.h"
#include "engine/core/World.h"
#include "game/player/TrailGenerator.h"
#include "game/population/AIManager.h"
#include "game/population/Swimmer.h"

namespace {

void BM_BeachFrame(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "sandscan-bench-beach";
    std::filesystem::remove_all(data);
    Options options;
    options.headless = true;
    options.dataDir = data;
    options.prefs = {{"Tutorial", "0"}};
    {
        Runtime runtime(options);
        // Past the start, with the visitors spread over their activities.
        for (int i = 0; i < 60 * 20; ++i) runtime.Frame(0);
        for (auto _ : state) runtime.Frame(0);
        state.counters["visitors"] = static_cast<double>(AIManager::Instance()->Visitors().size());
        state.counters["swimmers"] = static_cast<double>(World::Current().FindObjectsOfType<Swimmer>().size());
        state.counters["trails"] = static_cast<double>(TrailGenerator::All().size());
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_BeachFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
