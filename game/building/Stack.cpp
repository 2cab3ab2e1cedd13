/*
 * Mirrors GlobalManager's money as items: _cash is a copy refreshed every frame and before every
 * payment, and SyncItems fits _stack to it. Take and TakeItem are separate steps, one for the
 * money and one for the item on show.
 */
#include "game/building/Stack.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/GlobalManager.h"
#include "game/ui/UIManager.h"

void Stack::Start() {
    ReadCash();
    _itemsCount = ItemsFor(_cash);
    for (int i = 0; i < _itemsCount; ++i) _stack.emplace_back(MakeItem(i));
}

void Stack::Update() {
    ReadCash();
    SyncItems();
    if (text) text->text = UIManager::MoneyText(_cash);
}

void Stack::ReadCash() {
    if (const GlobalManager* global = GlobalManager::Instance()) _cash = global->Money();
}

int Stack::ItemsFor(int cash) const {
    // With 10 per item, 47 gives 4 items and 1000 gives the cap of 30; a negative sum gives 0.
    if (priceForOne <= 0) return 0;
    return std::clamp(cash / priceForOne, 0, kMaxItems);
}

void Stack::SyncItems() {
    // Dead handles go first, or Count would include items that no longer exist.
    std::erase_if(_stack, [](const Handle<GameObject>& item) { return !item; });
    const int wanted = ItemsFor(_cash);
    while (Count() > wanted) {
        gameObject().GetWorld().Destroy(_stack.back().Get());
        _stack.pop_back();
    }
    while (Count() < wanted) {
        GameObject* item = MakeItem(Count());
        // Without a prefab Count never grows, and the loop would not end.
        if (!item) break;
        _stack.emplace_back(item);
    }
    _itemsCount = Count();
}

GameObject* Stack::MakeItem(int index) {
    if (!moneyItemPrefab) return nullptr;
    GameObject* item = gameObject().GetWorld().Instantiate(moneyItemPrefab, &transform());
    Transform& placed = item->transform();
    // Laid in the stack's own frame, so items added while the character has turned line up with the rest.
    placed.SetLocalRotation(Math::Identity);
    placed.SetLocalPosition({0.f, static_cast<float>(index) * placed.LocalScale().y / 3.f, 0.f});
    return item;
}

Transform* Stack::LastItem() const {
    for (auto it = _stack.rbegin(); it != _stack.rend(); ++it) {
        if (*it) return &(*it)->transform();
    }
    return nullptr;
}

int Stack::Take(int amount) {
    ReadCash();
    const int taken = std::clamp(amount, 0, std::max(_cash, 0));
    if (taken == 0) return 0;
    // The copy is lowered too, so Cash is right before the next ReadCash.
    _cash -= taken;
    if (GlobalManager* global = GlobalManager::Instance()) global->ChangeMoney(-taken);
    return taken;
}

Transform* Stack::TakeItem() {
    std::erase_if(_stack, [](const Handle<GameObject>& item) { return !item; });
    if (!_stack.empty()) {
        GameObject* top = _stack.back().Get();
        _stack.pop_back();
        _itemsCount = Count();
        return &top->transform();
    }
    // Less money than one item stands for leaves the stack empty, yet the payment still gets
    // something to fly.
    GameObject* loose = MakeItem(0);
    return loose ? &loose->transform() : nullptr;
}
