#pragma once
// A cash bundle: worth `Price`, which goes to the player's money when the bundle is taken back by the pool.
#include "engine/core/Handle.h"
#include "game/trade/Product.h"

class CashContainer;

namespace Products {

class Cash : public Product {
public:
    /// Set by the paying customer; kept while the bundle waits in the pool.
    int Price = 0;
    /// The grid it was taken from and that still saves it, until its price is credited.
    Handle<CashContainer> takenFrom;

    /// Back to the pool, then the price is added to the money (and leaves the grid's save in the same write),
    /// with a light vibration.
    void ReturnToPool() override;
};

}  // namespace Products
