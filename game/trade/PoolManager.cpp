/*
 * Lends out cash bundles from a stack of idle ones and takes them back. GetProduct pops the bundle
 * returned last and activates it, while ReturnProduct deactivates it and pushes it again. The list
 * holds idle bundles only, so one in use is known to its holder and not to the pool.
 */
#include "game/trade/PoolManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/Resources.h"
#include "game/trade/Cash.h"
#include "game/trade/ProductsList.h"

void PoolManager::Awake() { _instance = this; }

void PoolManager::Start() { FillProductPool(Products::ProductType::Cash, _cash, kStartCashCount); }

void PoolManager::OnDestroy() {
    // If a newer pool has already taken over the instance, destroying the older one must leave it
    // in place.
    if (_instance == this) _instance = nullptr;
}

Products::Cash* PoolManager::GetCash() {
    return dynamic_cast<Products::Cash*>(GetProduct(Products::ProductType::Cash));
}

Products::Product* PoolManager::GetProduct(Products::ProductType type) {
    // Idle bundles can be destroyed while they wait. Their dead handles go first, so that the
    // emptiness test is true to what is left and back() yields a live product.
    std::erase_if(_cash, [](const Handle<Products::Product>& idle) { return !idle; });
    if (_cash.empty()) FillProductPool(type, _cash, 1);
    if (_cash.empty()) return nullptr;
    Products::Product* product = _cash.back().Get();
    _cash.pop_back();
    product->gameObject().SetActive(true);
    product->transform().SetLocalScale(Vector3{Products::Product::kRestScale});
    product->ResetState();
    return product;
}

void PoolManager::ReturnProduct(Products::Product& product) {
    product.transform().SetLocalScale(Vector3{Products::Product::kRestScale});
    product.transform().SetParent(&transform(), true);
    product.gameObject().SetActive(false);
    // Products of other kinds are parked inactive under the pool but not listed, so GetProduct
    // cannot hand one out as cash.
    if (product.Type() == Products::ProductType::Cash) _cash.emplace_back(&product);
}

int PoolManager::IdleCashCount() const {
    return static_cast<int>(std::ranges::count_if(_cash, [](const Handle<Products::Product>& idle) { return static_cast<bool>(idle); }));
}

void PoolManager::FillProductPool(Products::ProductType type, std::vector<Handle<Products::Product>>& list,
                                  int count) {
    const ProductData* data = ProductsList::Instance().GetDataByType(type);
    // A kind without a catalogue entry adds nothing, and GetProduct then returns nullptr.
    if (!data) return;
    for (int i = 0; i < count; ++i) {
        GameObject* made = gameObject().GetWorld().Instantiate(data->Prefab(), &transform());
        auto* product = made->GetComponent<Products::Product>();
        // GetCash casts to Cash, so a template marked as cash that makes some other product is
        // refused here and not handed out as a null bundle.
        const bool fits = product && (type != Products::ProductType::Cash || dynamic_cast<Products::Cash*>(product));
        if (!fits) {
            gameObject().GetWorld().Destroy(made);
            throw AssetError(Resources::FileName(ProductsList::kPath) + ": template '" + data->Prefab().name +
                             "' makes no " + (type == Products::ProductType::Cash ? "cash bundle" : "product"));
        }
        made->SetActive(false);
        made->transform().SetLocalScale(Vector3{Products::Product::kRestScale});
        list.emplace_back(product);
    }
}
