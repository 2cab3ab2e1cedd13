/*
 * Carries bundle prices through three lists, so that they stay saved until they become money.
 * Promise puts prices into _owed, PayIn moves them to the grid, GetProduct moves a bundle on to
 * _collecting, and Credited drops it. SaveData joins the three into one flat list of prices, and
 * LoadData lays them out as grid bundles at the next start, whichever list they came from.
 */
#include "game/trade/CashContainer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameAudio.h"
#include "game/trade/Cash.h"
#include "game/trade/PoolManager.h"
#include "game/trade/SavedLists.h"

namespace {

/// The largest turn of a bundle about the vertical axis, either way.
constexpr float kMaxYaw = 10.f;

}  // namespace

void CashContainer::Start() {
    // A grid saved while empty still has its key, holding an empty list, so the start fill is not
    // given out a second time.
    if (startMoneyCont > 0 && !PlayerPrefs::HasKey(kSaveKey)) FillCash(startMoneyCont, true);
    StartCoroutine(LoadData());
}

Routine CashContainer::LoadData() {
    co_await NextFrame();
    if (PlayerPrefs::HasKey(kSaveKey)) {
        std::vector<std::string> problems;
        for (const int price : SavedLists::ReadPrices(PlayerPrefs::GetString(kSaveKey), problems)) {
            PoolManager* pool = PoolManager::Instance();
            Products::Cash* bundle = pool ? pool->GetCash() : nullptr;
            if (!bundle) break;
            bundle->Price = price;
            AddProduct(*bundle, false);
        }
        SavedLists::ReportLeftOut(kSaveKey, problems);
    }
    _isLoaded = true;
}

void CashContainer::SaveData() const {
    // A save made before LoadData has read the stored list would overwrite it with an incomplete
    // grid.
    if (!_isLoaded) return;
    std::vector<int> prices;
    for (const Handle<Products::Product>& product : _products) {
        if (const auto* bundle = dynamic_cast<const Products::Cash*>(product.Get())) prices.push_back(bundle->Price);
    }
    for (const Handle<Products::Cash>& bundle : _collecting) {
        if (bundle) prices.push_back(bundle->Price);
    }
    prices.insert(prices.end(), _owed.begin(), _owed.end());
    SavedLists::Write(kSaveKey, SavedLists::WritePrices(prices));
}

void CashContainer::Promise(int count, int value) {
    _owed.insert(_owed.end(), static_cast<size_t>(std::max(count, 0)), value);
    SaveData();
}

void CashContainer::PayIn(Products::Cash& bundle) {
    // One matching entry goes, since equal prices stand for separate bundles. A promised price
    // only moves from _owed to the grid, so the saved prices stay the same and no write is needed
    // here.
    if (const auto owed = std::ranges::find(_owed, bundle.Price); owed != _owed.end()) _owed.erase(owed);
    AddProduct(bundle, true);
}

void CashContainer::Credited(Products::Cash& bundle) {
    std::erase_if(_collecting, [&](const Handle<Products::Cash>& taken) { return !taken || taken == &bundle; });
    SaveData();
}

void CashContainer::FillCash(int cashCount, bool isAnimated) {
    if (isAnimated) {
        StartCoroutine(FillCoroutine(cashCount));
        return;
    }
    for (int i = 0; i < cashCount; ++i) {
        PoolManager* pool = PoolManager::Instance();
        Products::Cash* bundle = pool ? pool->GetCash() : nullptr;
        if (!bundle) return;
        AddProduct(*bundle, false);
    }
}

Routine CashContainer::FillCoroutine(int cashCount) {
    for (int i = 0; i < cashCount; ++i) {
        PoolManager* pool = PoolManager::Instance();
        if (Products::Cash* bundle = pool ? pool->GetCash() : nullptr) AddProduct(*bundle, false);
        co_await NextFrame();
    }
}

void CashContainer::AddProduct(Products::Product& p, bool isAnimated) {
    const Vector3 position = GetProductPosition();
    const Quaternion rotation = Math::AngleAxis(Random::Range(-kMaxYaw, kMaxYaw), Math::Up);
    if (isAnimated) {
        // Locked first, so that GetProduct skips it in flight. It joins _products at once all the
        // same, which reserves its cell for the next count.
        p.SetCanBePickedUp(false);
        Handle<Products::Product> landed = &p;
        p.FlyTo(transform(), position, rotation, [landed] {
            if (!landed) return;
            landed->AllowPickUp(kPickUpDelay);
            GameAudio::Play("Coin");
        });
    } else {
        p.transform().SetParent(&transform(), true);
        p.transform().SetLocalPosition(position);
        p.transform().SetLocalRotation(rotation);
    }
    _products.emplace_back(&p);
}

Products::Cash* CashContainer::GetProduct() {
    for (auto it = _products.rbegin(); it != _products.rend(); ++it) {
        auto* cash = dynamic_cast<Products::Cash*>(it->Get());
        if (!cash || !cash->CanBePickedUp()) continue;
        // The base of a reverse iterator lies one past its element, hence the step. With three
        // bundles and the newest locked, `it` is at index 1, its base at 2, and the base of the
        // next one at 1, the element to erase.
        _products.erase(std::next(it).base());
        cash->takenFrom = this;
        _collecting.emplace_back(cash);
        return cash;
    }
    return nullptr;
}

Vector3 CashContainer::CellPosition(int count) const {
    const int r = std::max(rows, 1);
    const int c = std::max(columns, 1);
    const int cells = r * c;
    // With 3 rows and 3 columns, count 10 gives layer 1 and i = 1, so a = 1 and b = 0: x = 1.16 +
    // 0.58 - 1.74 = 0, y = 0.36, z = 0.29 - 0.87 = -0.58.
    const int layer = count / cells;
    const int i = count % cells;
    const int a = i % r;
    const int b = i / r;
    return {CashSize.x * static_cast<float>(a) + CashSize.x / 2.f - CashSize.x * static_cast<float>(r) / 2.f,
            CashSize.y * static_cast<float>(layer),
            CashSize.z * static_cast<float>(b) + CashSize.z / 2.f - CashSize.z * static_cast<float>(c) / 2.f};
}
