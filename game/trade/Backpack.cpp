#include "game/trade/Backpack.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "game/hunting/Treasure.h"
#include "game/hunting/TreasureDetector.h"

void Backpack::Awake() { Singleton<Backpack>::Claim(_instance, *this); }

void Backpack::OnDestroy() { Singleton<Backpack>::Release(_instance, *this); }

void Backpack::Update() {
    if (Text* text = backpackText.Get()) text->text = FillText();
}

std::string Backpack::FillText() const { return std::to_string(Count()) + "/" + std::to_string(capacity); }

void Backpack::AddItemToBackpack(Treasure& item) {
    _items.emplace_back(&item);
    if (IsFull()) SetDetectorActive(false);
}

Treasure* Backpack::RemoveLastItem() {
    if (_items.empty()) return nullptr;
    Treasure* last = _items.back().Get();
    _items.pop_back();
    return last;
}

void Backpack::ActivateDetector() { SetDetectorActive(true); }

void Backpack::SetDetectorActive(bool active) {
    if (TreasureDetector* detector = TreasureDetector::Instance()) detector->gameObject().SetActive(active);
}
