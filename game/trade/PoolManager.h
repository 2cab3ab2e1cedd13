#pragma once
// Keeps idle cash bundles for reuse: 30 are made before the first frame, and an empty pool makes one more per
// request. Idle products wait inactive under the pool's object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/trade/ProductType.h"

namespace Products {
class Cash;
class Product;
}  // namespace Products

class PoolManager : public Component {
public:
    static constexpr int kStartCashCount = 30;

    /// The last pool created.
    static PoolManager* Instance() { return _instance; }

    /// An active cash bundle, its scale and rotation reset; it keeps the price it last carried.
    Products::Cash* GetCash();
    /// An idle product made ready for use (the pool keeps cash bundles only; `type` is what it makes when empty).
    Products::Product* GetProduct(Products::ProductType type);
    /// Takes a product back; only cash bundles are handed out again.
    void ReturnProduct(Products::Product& product);
    /// Cash bundles waiting to be handed out.
    int IdleCashCount() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    /// Makes `count` idle products of `type` into `list`. Throws AssetError when the catalogue's template makes
    /// no product of that kind.
    void FillProductPool(Products::ProductType type, std::vector<Handle<Products::Product>>& list, int count);

    static inline PoolManager* _instance = nullptr;
    std::vector<Handle<Products::Product>> _cash;
};
