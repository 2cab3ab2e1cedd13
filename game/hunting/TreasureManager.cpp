/*
 * Turns each find into a revealed treasure. The find notification leads to TreasureFinding, which
 * takes the queue's current kind, picks a template for it and has SpawnTreasure build the copy.
 * SpawnTreasure also steps and saves _currentPosition, the state these methods share; it is loaded
 * from the save one frame after Start. The found point then leaves the list and its zone and is
 * destroyed.
 */
#include "game/hunting/TreasureManager.h"

#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "game/core/GlobalManager.h"
#include "game/hunting/SpawnZone.h"
#include "game/hunting/Treasure.h"
#include "game/hunting/TreasurePoint.h"

void TreasureManager::Awake() { Singleton<TreasureManager>::Claim(_instance, *this); }

void TreasureManager::OnDestroy() { Singleton<TreasureManager>::Release(_instance, *this); }

void TreasureManager::OnEnable() {
    _findToken = TreasurePoint::OnFind.Subscribe([this](TreasurePoint& point) { TreasureFinding(point); });
}

void TreasureManager::OnDisable() { TreasurePoint::OnFind.Unsubscribe(_findToken); }

void TreasureManager::Start() { StartCoroutine(LoadData()); }

// A saved position outside the queue (the queue was shortened) starts the queue again.
Routine TreasureManager::LoadData() {
    co_await NextFrame();
    const GlobalManager* global = GlobalManager::Instance();
    const int saved = global ? global->CurrentTreasure() : 0;
    // With five entries a saved 4 is kept, while 5 or -1 gives 0. An empty queue also gives 0.
    _currentPosition = saved >= 0 && saved < static_cast<int>(treasureQueue.size()) ? saved : 0;
}

const std::vector<Template>& TreasureManager::TemplatesOf(TreasureType type) const {
    switch (type) {
        case TreasureType::Trash: return trash;
        case TreasureType::Precious: return precious;
        case TreasureType::Expencive: return expencive;
        case TreasureType::Custom1: return custom1;
        case TreasureType::Custom2: return custom2;
        case TreasureType::Custom3: return custom3;
        case TreasureType::SecretChest: return secretChest;
    }
    // The result is a reference, so the empty list returned for a value outside the enum must
    // outlive the call.
    static const std::vector<Template> none;
    return none;
}

const Template* TreasureManager::FindTreasure(const std::string& name) const {
    // On a duplicate name the earlier list wins, and the test prefab comes last. The result points
    // into these vectors, so changing a list can invalidate it.
    for (const std::vector<Template>* list : {&trash, &precious, &expencive, &custom1, &custom2, &custom3, &secretChest}) {
        for (const Template& treasure : *list) {
            if (treasure.name == name) return &treasure;
        }
    }
    return testTreasurePrefab && testTreasurePrefab.name == name ? &testTreasurePrefab : nullptr;
}

const Template* TreasureManager::GetTreasure(TreasureType type) const {
    if (testTreasurePrefab) return &testTreasurePrefab;
    const std::vector<Template>& templates = TemplatesOf(type);
    if (templates.empty()) return nullptr;
    // Only these three kinds are drawn at random; the others give their first template, however
    // many they hold.
    switch (type) {
        case TreasureType::Trash:
        case TreasureType::Precious:
        case TreasureType::Expencive:
            return &templates[static_cast<size_t>(Random::Range(0, static_cast<int>(templates.size())))];
        default: return &templates.front();
    }
}

TreasureManager::TreasureType TreasureManager::NextKind() const {
    if (_currentPosition < 0 || _currentPosition >= static_cast<int>(treasureQueue.size())) return TreasureType::Trash;
    return treasureQueue[static_cast<size_t>(_currentPosition)];
}

Treasure* TreasureManager::SpawnTreasure(const Vector3& position, const Template* prefab) {
    Treasure* treasure = nullptr;
    if (prefab) {
        GameObject* copy = World::Current().Instantiate(*prefab, position, Math::Identity, &transform());
        copy->SetName(prefab->name);
        treasure = copy->GetComponent<Treasure>();
    }
    ++_currentPosition;
    // With three entries the position goes 0, 1, 2 and back to 0. It is saved before OnReveal is
    // raised, so subscribers already see the next position.
    if (_currentPosition >= static_cast<int>(treasureQueue.size())) _currentPosition = 0;
    if (GlobalManager* global = GlobalManager::Instance()) global->SetTreasure(_currentPosition);
    if (treasure) OnReveal.Raise(*treasure);
    return treasure;
}

void TreasureManager::TreasureFinding(TreasurePoint& point) {
    SpawnZone* zone = point.zone.Get();
    const Vector3 position = point.transform().Position();
    SpawnTreasure(position, GetTreasure(NextKind()));
    // The point leaves the list and its zone before RespawnPoints runs, so the zone is asked for
    // new points without the one just found.
    std::erase(PointsList, &point);
    if (zone) {
        zone->RemovePoint(point);
        zone->RespawnPoints();
    }
    // Out of the game at once, so that it hears neither the dig nor the detector before it is removed.
    point.gameObject().SetActive(false);
    World::Current().Destroy(&point.gameObject());
}

// The queue entry is passed over: with Trash then Precious and the position at 0, a chest gives an
// expensive treasure and the next find a precious one.
void TreasureManager::SpawnChestTreasure() { SpawnTreasure(Vector3{0.f}, GetTreasure(TreasureType::Expencive)); }
