// One full headless frame of the Game scene during a sale: the bus at the stop, five customers walking to the
// counter, buying and paying five bundles each that fly into the cash grid. When the bus has gone, the counter
// is stocked again and the next five are called, outside the timing.
#include <benchmark/benchmark.h>

#include "bench/HeadlessGame.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "game/hunting/Treasure.h"
#include "game/population/AICustomer.h"
#include "game/population/AIManager.h"
#include "game/trade/Cash.h"
#include "game/trade/CashContainer.h"
#include "game/trade/Shop.h"

namespace {

constexpr int kCustomers = 5;
// Above 200: every customer pays in five bundles.
constexpr int kPrice = 250;

void Restock() {
    Shop* shop = Shop::Instance();
    for (int i = 0; i < kCustomers; ++i) {
        GameObject* made = World::Current().Instantiate(TemplateLibrary::Get("Can"));
        Treasure* treasure = made->GetComponent<Treasure>();
        treasure->price = kPrice;
        shop->PlayerAddItem(*treasure);
    }
    // Bundles left in the grid go back to the pool, as the player would collect them.
    CashContainer* grid = shop->CashContainer();
    while (Products::Cash* bundle = grid->GetProduct()) bundle->ReturnToPool();
    AIManager::Instance()->StartCustomers(kCustomers);
}

int OutOfThePool() {
    int out = 0;
    for (const Handle<AICustomer>& customer : AIManager::Instance()->Customers()) {
        out += customer->gameObject().ActiveSelf();
    }
    return out;
}

void BM_SaleFrame(benchmark::State& state) {
    {
        HeadlessGame game("sale", {{"Tutorial", "0"}});
        Runtime& runtime = game.runtime();
        game.Frames(10);
        // Away from the cash grid, so that the bundles stay where they land.
        runtime.Teleport(-8.f, 14.f);
        Restock();
        // Until every customer of the batch is out of the bus.
        while (OutOfThePool() < kCustomers) runtime.Frame(0);
        int sales = 1;
        for (auto _ : state) {
            runtime.Frame(0);
            if (AIManager::Instance()->CurrentBusState() == AIManager::BusState::Parked) {
                state.PauseTiming();
                Restock();
                ++sales;
                state.ResumeTiming();
            }
        }
        state.counters["sales"] = sales;
    }
}
BENCHMARK(BM_SaleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
