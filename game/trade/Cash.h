#pragma once
// A cash bundle: worth `Price`, which goes to the player's money when the bundle is taken back by the pool.
#include "game/trade/Product.h"

namespace Products {

class Cash : public Product {
public:
    /// Set by the paying customer; kept while the bundle waits in the pool.
    int Price = 0;

    /// Back to the pool, then the price is added to the money, with a light vibration.
    void ReturnToPool() override;
};

}  // namespace Products
