#include "game/trade/Cash.h"

#include "engine/services/Services.h"
#include "game/core/GameAudio.h"
#include "game/core/GlobalManager.h"

namespace Products {

void Cash::ReturnToPool() {
    Product::ReturnToPool();
    if (GlobalManager* global = GlobalManager::Instance()) global->ChangeMoney(Price);
    Services::Haptics().Play(HapticPreset::Selection);
    GameAudio::Play("Coin", 1.06f);
}

}  // namespace Products
