/*
 * Turns a bundle handed back into money: one joint write covers its return to the pool, its price
 * being added and its removal from the grid's save.
 */
#include "game/trade/Cash.h"

#include <utility>

#include "engine/services/Services.h"
#include "game/core/GameAudio.h"
#include "game/core/GlobalManager.h"
#include "game/trade/CashContainer.h"

namespace Products {

void Cash::ReturnToPool() {
    GlobalManager::WriteTogether([this] {
        Product::ReturnToPool();
        if (GlobalManager* global = GlobalManager::Instance()) global->ChangeMoney(Price);
        // Emptied here, so a reused bundle does not credit this grid again.
        if (CashContainer* grid = std::exchange(takenFrom, nullptr).Get()) grid->Credited(*this);
    });
    Services::Haptics().Play(HapticPreset::Selection);
    GameAudio::Play("Coin", 1.06f);
}

}  // namespace Products
