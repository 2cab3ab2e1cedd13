// One write-through SetInt to a save file on disk. Besides the mean time, reports the median, the 99th
// percentile and the slowest single write (the WAL checkpoint every ~1000 commits lands in the tail).
#include "bench/WriteLatency.h"

namespace {

void BM_SetIntWriteThrough(benchmark::State& state) {
    ScratchStore scratch("storage");
    if (const std::string problem = scratch.Problem(); !problem.empty()) state.SkipWithError(problem.c_str());
    int money = 0;
    TimeEachWrite(state, [&] { scratch.Store().SetInt("Money", ++money); });
}

}  // namespace

BENCHMARK(BM_SetIntWriteThrough)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
