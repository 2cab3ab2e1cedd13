/*
 * Moves money from a character's Stack into the area's bank and turns the area into a building
 * once the price is met. OnTriggerEnter starts the Unstack coroutine, which calls Pay on its ticks
 * while there is money to move, until OnTriggerExit clears _isUsed. The last payment and a
 * restored save both end in SpawnItem, where _isBuilt tells them apart: false means a fresh
 * purchase with its growth and effect, true a building that appears at full size.
 */
#include "game/building/PurchasingArea.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "game/building/BuildingObstacle.h"
#include "game/building/IPushable.h"
#include "game/building/Stack.h"
#include "game/core/GameAudio.h"
#include "game/core/GlobalManager.h"
#include "game/core/SaveManager.h"

void PurchasingArea::Start() {
    _transform = &transform();
    UpdateText();
    if (SaveManager* saves = SaveManager::Instance()) saves->RegisterPurchasingArea(*this);
}

void PurchasingArea::OnDestroy() {
    if (SaveManager* saves = SaveManager::Instance()) saves->UnregisterPurchasingArea(*this);
}

PurchasingAreaSavableData PurchasingArea::GetSavableData() const {
    return {gameObject().Name(), _currentBank, _isBuilt};
}

bool PurchasingArea::CanRestore(const PurchasingAreaSavableData& data) const {
    return data.currentBank >= 0 && data.currentBank <= price;
}

void PurchasingArea::SetSavableData(const PurchasingAreaSavableData& data) {
    // A building stands only once.
    if (_isBuilt) return;
    _currentBank = data.currentBank;
    // A bank that reached the price builds too: the save of the last payment may be all that was kept.
    _isBuilt = data.isBuilt || _currentBank >= price;
    UpdateText();
    if (_isBuilt) SpawnItem();
}

void PurchasingArea::OnTriggerEnter(Collider& other) {
    if (other.isTrigger || _isUsed) return;
    _isUsed = true;
    GameObject& entering = other.gameObject();
    _stack = entering.GetComponentInChildren<Stack>();
    _player = entering.GetComponent<IPushable>();
    // The handle follows the component's lifetime, which the bare _player pointer cannot, so it
    // has to be tested before _player is used.
    _playerComponent = dynamic_cast<Component*>(_player);
    StartCoroutine(Unstack());
}

void PurchasingArea::OnTriggerExit(Collider& other) {
    if (!other.isTrigger) _isUsed = false;
}

Routine PurchasingArea::Unstack() {
    // Ticks keep to a 0.1 s beat: a frame that ends a wait late shortens the next one, but a tick is never
    // owed for more than one frame.
    float due = Clock::Now();
    while (_isUsed) {
        // A wake at 1.13 for a tick due at 1.1 makes the next one due at 1.2, a wait of 0.07; a
        // wake at 1.5 makes it due at once, and the beat goes on from there.
        due = std::max(due + kTickSeconds, Clock::Now());
        co_await WaitSeconds(due - Clock::Now());
        Stack* stack = _stack.Get();
        // Continuing keeps the routine waiting, so payments resume when the character gets money,
        // without having to step in again.
        if (!stack || stack->Cash() <= 0 || _currentBank >= price) continue;
        // The money taken and the bank it went to are saved in one commit.
        GlobalManager::WriteTogether([&] { Pay(*stack); });
    }
}

void PurchasingArea::Pay(Stack& stack) {
    // The smaller amount wins: with 10 per item and 1995 of 2000 banked, only 5 is asked for, so
    // the bank ends exactly at the price.
    const int paid = stack.Take(std::min(stack.PriceForOne(), price - _currentBank));
    if (paid <= 0) return;
    if (Transform* item = stack.TakeItem()) JumpItemToArea(*item);
    _currentBank += paid;
    UpdateText();
    if (_currentBank < price) {
        SaveData();
        return;
    }
    if (_isUsed && _playerComponent && _player) _player->Push(transform().Position());
    GameAudio::Play("Purchase");
    SpawnItem();
}

void PurchasingArea::JumpItemToArea(Transform& t) {
    t.SetParent(nullptr, true);
    Services::Haptics().Play(HapticPreset::Selection);
    // A handle, so that an item already destroyed in mid-flight is not destroyed again.
    const Handle<GameObject> flying = &t.gameObject();
    Tween::Jump(t, transform().Position(), kJumpPower, 1, kJumpSeconds).OnComplete([flying] {
        if (flying) Destroy(flying.Get());
    });
}

void PurchasingArea::SpawnItem() {
    Transform& at = spawnPoint ? spawnPoint->transform() : transform();
    GameObject* building = gameObject().GetWorld().Instantiate(prefab, &at);
    Transform& placed = building->transform();
    placed.SetParent(nullptr, true);
    _building = building;
    if (_isBuilt) {
        building->AddComponent<BuildingObstacle>();
    } else {
        // The authored scale is read before it is zeroed, since it is the target of the growth.
        const Vector3 scale = placed.LocalScale();
        placed.SetLocalScale(Vector3{0.f});
        // Walkers go round the building once it stands at its full size.
        Tween::Scale(placed, scale, kGrowSeconds).SetEase(Ease::OutBack).OnComplete([grown = _building] {
            if (grown) grown->AddComponent<BuildingObstacle>();
        });
        if (fx) {
            const Handle<GameObject> effect = Instantiate(fx, placed.Position(), Math::Identity);
            Tween::Delay(kFxSeconds, [effect] {
                if (effect) Destroy(effect.Get());
            });
        }
    }
    // Must precede SaveData, as GetSavableData reports this flag.
    _isBuilt = true;
    gameObject().SetActive(false);
    SaveData();
}

void PurchasingArea::UpdateText() {
    if (text) text->text = std::to_string(price - _currentBank) + "$";
}

void PurchasingArea::SaveData() {
    if (SaveManager* saves = SaveManager::Instance()) saves->SaveData();
}
