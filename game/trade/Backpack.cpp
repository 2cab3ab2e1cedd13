/*
 * Keeps the claimed treasures in a list that is saved on each change and restored shortly after
 * the start. Touching the shop's volume starts a coroutine that moves them one by one to the
 * counter, then announces how many arrived. The detector follows the fill: off at capacity, on
 * again after an emptying.
 */
#include "game/trade/Backpack.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/physics/Collider.h"
#include "engine/storage/KeyValueStore.h"
#include "game/hunting/Treasure.h"
#include "game/hunting/TreasureDetector.h"
#include "game/monetisation/AdsManager.h"
#include "game/trade/CarriedTreasures.h"
#include "game/trade/Shop.h"

namespace {

/// The pause between two treasures leaving for the counter.
constexpr float kUnstackInterval = 0.1f;

}  // namespace

void Backpack::Awake() {
    // Only the backpack that wins the instance becomes the hunt's carrier.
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
    const std::vector<Treasure*> restored = CarriedTreasures::Restore(kSaveKey, transform());
    // Carried before anything claimed since the start, in their saved order.
    _items.insert(_items.begin(), restored.begin(), restored.end());
    // The restored treasures bypass AddItemToBackpack, so the capacity check is repeated here.
    if (IsFull()) SetDetectorActive(false);
    _isLoaded = true;
}

void Backpack::SaveData() const {
    // Until loading is done the list lacks the restored treasures, and writing it would overwrite
    // the saved ones.
    if (_isLoaded) CarriedTreasures::Save(kSaveKey, _items);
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
    // Null if the treasure was destroyed while carried; its entry is taken out all the same.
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
    // The flag keeps a second touch from starting another emptying before the volume is left.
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
    // Tested again after each pause, so a treasure that arrives during the emptying is moved too.
    while (!_items.empty()) {
        Shop* shop = Shop::Instance();
        if (!shop) co_return;  // nowhere to put them: they stay carried
        bool moved = false;
        // It leaves the saved backpack and joins the saved counter in one write.
        PlayerPrefs::WriteTogether([&] {
            Treasure* item = RemoveLastItem();
            if (!item) return;  // destroyed while carried
            shop->PlayerAddItem(*item);
            moved = true;
        });
        // A destroyed treasure costs no pause and is not counted; its entry is gone, so the loop
        // still ends. Three entries with one destroyed deliver 2.
        if (!moved) continue;
        ++counter;
        co_await WaitSeconds(kUnstackInterval);
    }
    ActivateDetector();
    // An empty backpack still gets the detector switched on, but raises no delivery and shows no
    // ad.
    if (counter == 0) co_return;
    OnDelivered.Raise(counter);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAd();
}
