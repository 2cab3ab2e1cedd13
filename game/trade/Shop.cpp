/*
 * Keeps the counter as one list used like a stack: Place appends, VisitorBuyItem takes from the
 * back, and a treasure's index picks its display point. Restored treasures and those the player
 * brings both go through Place, the first set down at once, the second flying there. Additions and
 * sales write the list again, but only once LoadData has marked it as loaded.
 */
#include "game/trade/Shop.h"

#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameAudio.h"
#include "game/hunting/Treasure.h"
#include "game/trade/Backpack.h"
#include "game/trade/CarriedTreasures.h"

void Shop::Awake() { Singleton<Shop>::Claim(_instance, *this); }

void Shop::OnDestroy() { Singleton<Shop>::Release(_instance, *this); }

void Shop::Start() { StartCoroutine(LoadData()); }

Routine Shop::LoadData() {
    // After the frame in which every treasure template and the customers exist.
    co_await NextFrame();
    const std::vector<Treasure*> restored = CarriedTreasures::Restore(kSaveKey, transform());
    for (Treasure* treasure : restored) Place(*treasure, false);
    _isLoaded = true;
    if (!restored.empty()) Backpack::OnDelivered.Raise(static_cast<int>(restored.size()));
}

void Shop::SaveData() const {
    // Before the restore the list lacks the saved treasures, and writing it then would replace
    // them.
    if (_isLoaded) CarriedTreasures::Save(kSaveKey, _treasures);
}

void Shop::PlayerAddItem(Treasure& t) {
    Place(t, true);
    SaveData();
}

void Shop::Place(Treasure& t, bool animated) {
    // The size before the append is the new treasure's index: with 4 points and 4 treasures,
    // SlotOf(4) gives -1 and the fifth goes to the shop's own spot.
    const int slot = SlotOf(static_cast<int>(_treasures.size()));
    _treasures.emplace_back(&t);
    const GameObject* point = slot >= 0 ? points[static_cast<size_t>(slot)].Get() : nullptr;
    const Vector3 target = point ? point->transform().Position() : transform().Position();
    if (animated) {
        t.FlyTo(target);
        return;
    }
    t.transform().SetParent(nullptr, true);
    t.transform().SetPosition(target);
    t.transform().SetRotation(Math::Identity);
    t.transform().SetLocalScale(Vector3{t.ScaleForShop()});
    t.AddOutline();
}

int Shop::VisitorBuyItem() {
    if (_treasures.empty()) return 0;
    Treasure* sold = _treasures.back().Get();
    _treasures.pop_back();
    // Saved after the removal, so the sold treasure does not come back at the next start. An entry
    // whose treasure is already gone leaves the list too, but earns 0.
    SaveData();
    if (!sold) return 0;
    sold->transform().SetParent(nullptr, true);
    sold->gameObject().SetActive(false);
    // A sold treasure is never shown again: it goes at the end of the frame.
    gameObject().GetWorld().Destroy(&sold->gameObject());
    GameAudio::Play("Register");
    return sold->Price();
}
