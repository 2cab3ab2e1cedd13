#pragma once
// The grid of cash bundles beside the shop. Customers pay into it bundle by bundle; the player standing in its
// trigger volume ("CashContainer") takes the newest free bundle every frame. Cells fill along x, then the next
// line along z, then the next layer up, centred on the container. The bundles the grid holds for the player are
// saved under "CashGrid" (their prices) and lie in it again from the next start: those in the grid, those a
// customer has bought for and not yet paid in, and those taken but not yet credited to the money.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace Products {
class Cash;
class Product;
}  // namespace Products

class CashContainer : public Component {
public:
    static constexpr const char* kTag = "CashContainer";
    static constexpr const char* kSaveKey = "CashGrid";
    /// One cell in the container's units: step along x, layer height, step along z.
    static constexpr Vector3 CashSize{1.16f, 0.36f, 0.58f};
    /// How long a bundle that flew in stays locked after landing.
    static constexpr float kPickUpDelay = 0.1f;

    // Set in the scene; rows and columns are at least 1.
    /// Cells in a line, along x.
    int rows = 3;
    /// Lines in a layer, along z.
    int columns = 3;
    /// Bundles placed when the scene starts.
    int startMoneyCont = 0;

    /// Places `cashCount` bundles from the pool, one per frame when animated (the first at once). The scene's
    /// start fill is for a new game: a save that holds the grid places its bundles instead.
    void FillCash(int cashCount, bool isAnimated);
    /// Puts the product into the next cell; animated, it flies there locked until shortly after it lands.
    void AddProduct(Products::Product& p, bool isAnimated);
    /// Takes out the newest bundle that may be picked up, or nullptr. The save keeps it until it is credited.
    Products::Cash* GetProduct();
    /// A customer's purchase: `count` bundles of `value` each that it is about to pay in, saved from now on.
    void Promise(int count, int value);
    /// A promised bundle paid in: it flies into the next cell.
    void PayIn(Products::Cash& bundle);
    /// A bundle taken with GetProduct has been credited to the money: the save lets it go.
    void Credited(Products::Cash& bundle);
    /// The bundles in the grid, in the order they were placed.
    const std::vector<Handle<Products::Product>>& Products() const { return _products; }
    /// The local position of the cell after `count` bundles.
    Vector3 CellPosition(int count) const;

protected:
    void Start() override;

private:
    Vector3 GetProductPosition() const { return CellPosition(static_cast<int>(_products.size())); }
    Routine FillCoroutine(int cashCount);
    /// Puts the saved bundles into the grid, once the pool has filled.
    Routine LoadData();
    void SaveData() const;

    bool _isLoaded = false;
    std::vector<Handle<Products::Product>> _products;
    /// Prices of bundles promised and not yet paid in.
    std::vector<int> _owed;
    /// Bundles taken out and not yet credited.
    std::vector<Handle<Products::Cash>> _collecting;
};
