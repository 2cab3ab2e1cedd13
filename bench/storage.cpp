// One write-through SetInt to a save file on disk. Besides the mean time, reports the median, the 99th
// percentile and the slowest single write (the WAL checkpoint every ~1000 commits lands in the tail).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace {

double Percentile(const std::vector<double>& sorted, double fraction) {
    const size_t index = static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

void BM_SetIntWriteThrough(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sandscan-bench-storage-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        std::string notice;
        const auto store = KeyValueStore::Open(dir, &notice);
        if (!notice.empty() || store->InMemory()) state.SkipWithError(notice.c_str());
        std::vector<double> micros;
        micros.reserve(1 << 20);
        int money = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            store->SetInt("Money", ++money);
            const auto elapsed = std::chrono::steady_clock::now() - start;
            micros.push_back(std::chrono::duration<double, std::micro>(elapsed).count());
        }
        if (!micros.empty()) {
            std::ranges::sort(micros);
            state.counters["p50_us"] = Percentile(micros, 0.50);
            state.counters["p99_us"] = Percentile(micros, 0.99);
            state.counters["max_us"] = micros.back();
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_SetIntWriteThrough)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
