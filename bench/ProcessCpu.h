#pragma once
// CPU time of every thread of the process, llvmpipe's rasteriser threads included: steadier than wall time on
// a busy machine.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

inline double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// Reports the processor time of all threads per iteration since `cpuStart` as the counter "cpu_ms_all_threads".
inline void CountCpuPerIteration(benchmark::State& state, double cpuStart) {
    state.counters["cpu_ms_all_threads"] =
        (ProcessCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
