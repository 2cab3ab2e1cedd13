// One payment into a purchasing area as the store sees it: the money taken through the game state (a "Money"
// write) and the "Areas" text of the scene's three areas written again, both committed to a save file on disk.
// Besides the mean time, reports the median, the 99th percentile and the slowest payment.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/building/PurchasingArea.h"
#include "game/building/Stack.h"
#include "game/core/GlobalManager.h"
#include "game/core/SaveManager.h"
#include "game/monetisation/Venmarro.h"

namespace {

double Percentile(const std::vector<double>& sorted, double fraction) {
    const size_t index = static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

void BM_PaymentWriteThrough(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sandscan-bench-areas-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        std::string notice;
        const auto store = KeyValueStore::Open(dir, &notice);
        if (!notice.empty() || store->InMemory()) state.SkipWithError(notice.c_str());
        PlayerPrefs::Install(store.get());
        World world;
        auto* global = world.CreateObject("GlobalManager")->AddComponent<GlobalManager>();
        world.CreateObject("SaveManager")->AddComponent<SaveManager>();
        std::vector<PurchasingArea*> areas;
        for (const char* name : {"BeachBarArea", "IceCreamArea", "SurfShopArea"}) {
            auto* area = world.CreateObject(name)->AddComponent<PurchasingArea>();
            area->price = 1 << 30;
            areas.push_back(area);
        }
        auto* stack = world.CreateObject("MoneyStack")->AddComponent<Stack>();
        stack->priceForOne = 25;
        world.Step(1.f / 60.f);  // creation and start steps: the areas register
        SaveManager& saves = *SaveManager::Instance();
        PurchasingArea& paid = *areas[1];

        std::vector<double> micros;
        micros.reserve(1 << 20);
        for (auto _ : state) {
            if (global->Money() < 25) global->ChangeMoney(1 << 30);
            const auto start = std::chrono::steady_clock::now();
            const int taken = stack->Take(25);
            paid.SetCurrentBank(paid.CurrentBank() + taken);
            saves.SaveData();
            const auto elapsed = std::chrono::steady_clock::now() - start;
            micros.push_back(std::chrono::duration<double, std::micro>(elapsed).count());
        }
        if (!micros.empty()) {
            std::ranges::sort(micros);
            state.counters["p50_us"] = Percentile(micros, 0.50);
            state.counters["p99_us"] = Percentile(micros, 0.99);
            state.counters["max_us"] = micros.back();
        }
        VenmarroSDK::Venmarro::OnInitialized = nullptr;
        PlayerPrefs::Install(nullptr);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_PaymentWriteThrough)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
