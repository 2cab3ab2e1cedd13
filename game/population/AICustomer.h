#pragma once
// A customer brought by the bus: walks from the customer point to the shop point, turns to the shop, buys the
// last treasure on the counter, walks past the cash container paying the price there in cash bundles, and
// walks back to the customer point, where it reports to the population manager and switches itself off.
#include <functional>

#include "game/population/AIMovement.h"

class AICustomer : public AIMovement {
public:
    enum class State { Pooled, ToCounter, Buying, ToContainer, Leaving };

    /// Seconds the turn to the shop takes before buying.
    static constexpr float kTurnTime = 0.3f;
    /// Seconds between two paid bundles.
    static constexpr float kPayInterval = 0.1f;

    /// Bundles paid for a price: 1 up to 5, 2 up to 20, 3 up to 100, 4 up to 200, 5 above.
    static int BundleCount(float price);
    /// Worth of each bundle: the price shared over the bundles, rounded up.
    static int BundleValue(float price);

    using AIMovement::WalkToPoint;
    /// Walks to the object `target` and remembers it as the target.
    void WalkToPoint(GameObject& target);

    /// Turns to face `target` on the ground plane, then calls `onComplete` if given.
    Routine RotateToTarget(Vector3 target, std::function<void()> onComplete);
    /// Pays the price into the cash container, one bundle every 0.1 s.
    Routine OnPay();

    float Price() const { return _price; }
    State CurrentState() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    Routine OnDestinationReached() override;

private:
    /// Takes a bundle from the pool and flies it from here into the cash container.
    void PayBundle();
    void WalkToShop();
    void Leave();
    /// Back to the pool: reports to the manager and switches off.
    void ReturnToPool();

    float _price = 0.f;
    int _bundlesLeft = 0;
    int _bundleValue = 0;
};
