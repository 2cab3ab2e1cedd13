#include "game/trade/Cash.h"

#include "engine/services/Services.h"
#include "game/core/GlobalManager.h"

namespace Products {

void Cash::ReturnToPool() {
    Product::ReturnToPool();
    if (GlobalManager* global = GlobalManager::Instance()) global->ChangeMoney(Price);
    Services::Haptics().Play(HapticPreset::Selection);
}

}  // namespace Products
