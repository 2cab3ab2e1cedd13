#include "game/trade/Shop.h"

#include "engine/core/Singleton.h"
#include "game/core/GameAudio.h"
#include "game/hunting/Treasure.h"

void Shop::Awake() { Singleton<Shop>::Claim(_instance, *this); }

void Shop::OnDestroy() { Singleton<Shop>::Release(_instance, *this); }

void Shop::PlayerAddItem(Treasure& t) {
    const int index = static_cast<int>(_treasures.size());
    _treasures.emplace_back(&t);
    const int slot = SlotOf(index);
    const GameObject* point = slot >= 0 ? points[static_cast<size_t>(slot)].Get() : nullptr;
    t.FlyTo(point ? point->transform().Position() : transform().Position());
}

int Shop::VisitorBuyItem() {
    if (_treasures.empty()) return 0;
    Treasure* sold = _treasures.back().Get();
    _treasures.pop_back();
    if (!sold) return 0;
    sold->transform().SetParent(nullptr, true);
    sold->gameObject().SetActive(false);
    GameAudio::Play("Register");
    return sold->Price();
}
