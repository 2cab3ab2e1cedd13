#pragma once
// Shared by the benchmarks of writes through the real save store: a store in a scratch folder, and per-write
// latency percentiles.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"

/// A save store in a fresh folder under the temporary directory; the folder goes with it.
class ScratchStore {
public:
    explicit ScratchStore(const std::string& name)
        : _dir(std::filesystem::temp_directory_path() / ("sandscan-bench-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(_dir);
        _store = KeyValueStore::Open(_dir, &_notice);
    }
    ~ScratchStore() {
        _store.reset();
        std::filesystem::remove_all(_dir);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    KeyValueStore& Store() { return *_store; }
    /// Why the store is not a real file (then the figures would mean nothing); empty when it is.
    std::string Problem() const { return _notice.empty() && !_store->InMemory() ? std::string() : _notice; }

private:
    std::filesystem::path _dir;
    std::string _notice;
    std::unique_ptr<KeyValueStore> _store;
};

/// Runs `write` once per iteration, timing each call; reports p50, p99 and the slowest in microseconds.
template <class Write>
void TimeEachWrite(benchmark::State& state, Write write) {
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        write();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (micros.empty()) return;
    std::ranges::sort(micros);
    const auto at = [&micros](double fraction) {
        return micros[static_cast<size_t>(fraction * static_cast<double>(micros.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}
