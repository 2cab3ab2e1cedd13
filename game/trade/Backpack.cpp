#include "game/trade/Backpack.h"

#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/storage/KeyValueStore.h"
#include "game/hunting/Treasure.h"
#include "game/hunting/TreasureDetector.h"
#include "game/hunting/TreasureManager.h"
#include "game/monetisation/AdsManager.h"
#include "game/trade/CarriedTreasures.h"
#include "game/trade/Shop.h"

namespace {

/// The pause between two treasures leaving for the counter.
constexpr float kUnstackInterval = 0.1f;
constexpr std::string_view kClone = "(Clone)";

}  // namespace

void Backpack::Awake() {
    if (Singleton<Backpack>::Claim(_instance, *this)) ITreasureCarrier::Register(*this);
}

void Backpack::OnDestroy() {
    ITreasureCarrier::Unregister(*this);
    Singleton<Backpack>::Release(_instance, *this);
}

void Backpack::Start() { StartCoroutine(LoadData()); }

Routine Backpack::LoadData() {
    // After the frame in which the saved levels (the capacity) apply.
    co_await NextFrame();
    co_await NextFrame();
    const TreasureManager* manager = TreasureManager::Instance();
    if (PlayerPrefs::HasKey(kSaveKey) && manager) {
        std::vector<std::string> problems;
        std::vector<Handle<Treasure>> restored;
        for (const CarriedTreasure& saved : CarriedTreasures::Read(PlayerPrefs::GetString(kSaveKey), problems)) {
            const Template* prefab = manager->FindTreasure(saved.kind);
            if (!prefab) {
                problems.push_back("no treasure \"" + saved.kind + "\"");
                continue;
            }
            GameObject* copy = World::Current().Instantiate(*prefab, &transform());
            copy->SetName(prefab->name);
            copy->transform().SetLocalPosition(Vector3{0.f});
            copy->transform().SetLocalScale(Vector3{0.f});
            Treasure* treasure = copy->GetComponent<Treasure>();
            if (!treasure) {
                World::Current().Destroy(copy);
                continue;
            }
            treasure->price = saved.price;
            restored.emplace_back(treasure);
        }
        if (!problems.empty()) {
            std::cerr << "sandscan: saved \"" << kSaveKey << "\": " << problems.front()
                      << (problems.size() > 1 ? " (and more)" : "") << "; left out" << std::endl;
        }
        // Carried before anything claimed since the start, in their saved order.
        _items.insert(_items.begin(), restored.begin(), restored.end());
        if (IsFull()) SetDetectorActive(false);
    }
    _isLoaded = true;
}

void Backpack::SaveData() const {
    if (!_isLoaded) return;
    std::vector<CarriedTreasure> carried;
    for (const Handle<Treasure>& item : _items) {
        const Treasure* treasure = item.Get();
        if (!treasure) continue;
        // The kind is the template's name: a copy not renamed after it still carries the "(Clone)" mark.
        std::string kind = treasure->gameObject().Name();
        if (kind.ends_with(kClone)) kind.resize(kind.size() - kClone.size());
        carried.push_back({std::move(kind), treasure->Price()});
    }
    const std::string text = CarriedTreasures::Write(carried);
    if (PlayerPrefs::GetString(kSaveKey) != text) PlayerPrefs::SetString(kSaveKey, text);
}

void Backpack::Update() {
    if (Text* text = backpackText.Get()) text->text = FillText();
}

std::string Backpack::FillText() const { return std::to_string(Count()) + "/" + std::to_string(capacity); }

void Backpack::AddItemToBackpack(Treasure& item) {
    _items.emplace_back(&item);
    if (IsFull()) SetDetectorActive(false);
    SaveData();
}

Treasure* Backpack::RemoveLastItem() {
    if (_items.empty()) return nullptr;
    Treasure* last = _items.back().Get();
    _items.pop_back();
    SaveData();
    return last;
}

void Backpack::ActivateDetector() { SetDetectorActive(true); }

void Backpack::SetDetectorActive(bool active) {
    if (TreasureDetector* detector = TreasureDetector::Instance()) detector->gameObject().SetActive(active);
}

void Backpack::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Shop::kStoreTriggerTag) || _isUnstack) return;
    RespawnTrail();
    _isUnstack = true;
    StartCoroutine(Unstack());
}

void Backpack::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag(Shop::kStoreTriggerTag)) _isUnstack = false;
}

Routine Backpack::Unstack() {
    int counter = 0;
    while (!_items.empty()) {
        Shop* shop = Shop::Instance();
        if (!shop) co_return;  // nowhere to put them: they stay carried
        Treasure* item = RemoveLastItem();
        if (!item) continue;  // destroyed while carried
        shop->PlayerAddItem(*item);
        ++counter;
        co_await WaitSeconds(kUnstackInterval);
    }
    ActivateDetector();
    if (counter == 0) co_return;
    OnDelivered.Raise(counter);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAd();
}
