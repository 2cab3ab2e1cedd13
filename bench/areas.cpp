// One payment into a purchasing area as the store sees it: the money taken through the game state (a "Money"
// write) and the "Areas" text of the scene's three areas written again, committed together to a save file on disk.
// Besides the mean time, reports the median, the 99th percentile and the slowest payment.
#include <vector>

#include "bench/WriteLatency.h"
#include "engine/core/World.h"
#include "game/building/PurchasingArea.h"
#include "game/building/Stack.h"
#include "game/core/GlobalManager.h"
#include "game/core/SaveManager.h"
#include "game/monetisation/Venmarro.h"

namespace {

void BM_PaymentWriteThrough(benchmark::State& state) {
    ScratchStore scratch("areas");
    if (const std::string problem = scratch.Problem(); !problem.empty()) state.SkipWithError(problem.c_str());
    {
        PlayerPrefs::Install(&scratch.Store());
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

        TimeEachWrite(state, [&] {
            if (global->Money() < 25) global->ChangeMoney(1 << 30);
            // As in the game: the money taken and the bank it went to, in one commit.
            GlobalManager::WriteTogether([&] {
                const int taken = stack->Take(25);
                paid.SetCurrentBank(paid.CurrentBank() + taken);
                saves.SaveData();
            });
        });
        VenmarroSDK::Venmarro::OnInitialized = nullptr;
        PlayerPrefs::Install(nullptr);
    }
}

}  // namespace

BENCHMARK(BM_PaymentWriteThrough)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
