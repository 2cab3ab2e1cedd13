/*
 * Runs one shopping trip as a chain of walks in which the remembered target object decides what an
 * arrival means: buy at the shop point, pay at the cash container, return to the pool at the
 * customer point. WalkToPoint sets the target and OnDestinationReached acts on it and starts the
 * next walk. Payment runs in its own coroutine while the customer already walks off, and its
 * progress is kept in members so that ReturnToPool can finish it. Enabling a pooled customer
 * starts the next trip.
 */
#include "game/population/AICustomer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/core/GlobalManager.h"
#include "game/population/AIManager.h"
#include "game/trade/Cash.h"
#include "game/trade/CashContainer.h"
#include "game/trade/PoolManager.h"
#include "game/trade/Shop.h"

namespace {

GameObject* ObjectOf(const Transform* point) { return point ? &point->gameObject() : nullptr; }

GameObject* ShopPointObject() {
    const Shop* shop = Shop::Instance();
    return shop ? ObjectOf(shop->ShopPoint()) : nullptr;
}

GameObject* CustomerPointObject() {
    const Shop* shop = Shop::Instance();
    return shop ? ObjectOf(shop->CustomerPoint()) : nullptr;
}

GameObject* ContainerObject() {
    const Shop* shop = Shop::Instance();
    CashContainer* container = shop ? shop->CashContainer() : nullptr;
    return container ? &container->gameObject() : nullptr;
}

}  // namespace

// The limits belong to the lower step: a price of 20 makes two bundles, 21 makes three.
int AICustomer::BundleCount(float price) {
    if (price <= 5.f) return 1;
    if (price <= 20.f) return 2;
    if (price <= 100.f) return 3;
    if (price <= 200.f) return 4;
    return 5;
}

// Rounding up keeps the total from falling short of the price: 50 makes three bundles of
// ceil(16.67) = 17, which is 51 in all.
int AICustomer::BundleValue(float price) { return static_cast<int>(std::ceil(price / BundleCount(price))); }

void AICustomer::Awake() { _type = MovementType::Customer; }

void AICustomer::Start() {
    InitAgent();
    WalkToShop();
}

void AICustomer::OnEnable() {
    // The first activation is served by Start, which runs after it.
    if (HasAgent()) WalkToShop();
}

void AICustomer::WalkToShop() {
    // A pooled customer still holds the price of its last trip.
    _price = 0.f;
    if (GameObject* point = ShopPointObject()) WalkToPoint(*point);
}

void AICustomer::Leave() {
    if (GameObject* point = CustomerPointObject()) WalkToPoint(*point);
}

void AICustomer::WalkToPoint(GameObject& target) {
    _target = &target;
    // Must be cleared before the walk begins: OnDestinationReached returns at once while it is
    // set, and the arrival would go unhandled.
    _isDestinationReached = false;
    AIMovement::WalkToPoint(target.transform().Position(), nullptr);
}

// Derived from the target instead of being stored. Only the shop point needs the arrival flag, to
// tell buying from walking there; having no target counts as ToCounter.
AICustomer::State AICustomer::CurrentState() const {
    if (!gameObject().ActiveSelf()) return State::Pooled;
    const GameObject* target = _target.Get();
    if (target && target == ContainerObject()) return State::ToContainer;
    if (target && target == CustomerPointObject()) return State::Leaving;
    if (target && target == ShopPointObject() && _isDestinationReached) return State::Buying;
    return State::ToCounter;
}

Routine AICustomer::OnDestinationReached() {
    // Arrival may be reported again during the turn at the counter; without this guard the
    // customer would buy twice.
    if (_isDestinationReached) co_return;
    _isDestinationReached = true;
    GameObject* target = _target.Get();
    if (!target) co_return;
    if (target == ShopPointObject()) {
        StopAgent();
        if (const Shop* shop = Shop::Instance()) {
            StartCoroutine(RotateToTarget(shop->transform().Position(), nullptr));
        }
        co_await WaitSeconds(kTurnTime);
        // Looked up anew, since the shop may have gone during the wait.
        Shop* shop = Shop::Instance();
        CashContainer* grid = shop ? shop->CashContainer() : nullptr;
        // The treasure leaves the saved counter and its payment joins the saved grid in one write.
        GlobalManager::WriteTogether([&] {
            _price = shop ? static_cast<float>(shop->VisitorBuyItem()) : 0.f;
            // Uses the same two functions as OnPay, so the promise matches what is paid later: a
            // price of 50 promises 3 bundles of 17.
            if (_price > 0.f && grid) grid->Promise(BundleCount(_price), BundleValue(_price));
        });
        // Nothing was bought, so the container is skipped.
        if (_price <= 0.f) {
            Leave();
        } else if (GameObject* container = ContainerObject()) {
            WalkToPoint(*container);
        } else {
            Leave();
        }
    } else if (target == ContainerObject()) {
        // Paying does not hold up the walk: five bundles go out over about 0.4 s while the
        // customer is already leaving.
        StartCoroutine(OnPay());
        Leave();
    } else if (target == CustomerPointObject()) {
        ReturnToPool();
    }
}

Routine AICustomer::RotateToTarget(Vector3 target, std::function<void()> onComplete) {
    const Vector3 own = transform().Position();
    // The height is dropped so that the figure turns about the vertical axis without tilting.
    const Vector3 direction{target.x - own.x, 0.f, target.z - own.z};
    // Standing on the target leaves the heading as it is.
    if (Math::SqrMagnitude(direction) > 1e-8f) {
        Tween::Rotate(transform(), Math::LookRotation(Math::Normalized(direction), Math::Up), kTurnTime);
    }
    co_await WaitSeconds(kTurnTime);
    if (onComplete) onComplete();
}

Routine AICustomer::OnPay() {
    // Kept in members, not locals, so that ReturnToPool can see and settle what is still owed.
    _bundlesLeft = BundleCount(_price);
    _bundleValue = BundleValue(_price);
    while (_bundlesLeft > 0) {
        PayBundle();
        co_await WaitSeconds(kPayInterval);
    }
}

void AICustomer::PayBundle() {
    // Counted down before the checks: both loops that call this end even when the pool or the
    // container is missing.
    --_bundlesLeft;
    PoolManager* pool = PoolManager::Instance();
    const Shop* shop = Shop::Instance();
    CashContainer* container = shop ? shop->CashContainer() : nullptr;
    Products::Cash* bundle = pool ? pool->GetCash() : nullptr;
    if (!bundle || !container) return;
    bundle->Price = _bundleValue;
    // Placed at the customer before PayIn, so that the bundle's flight starts here.
    bundle->transform().SetPosition(transform().Position());
    container->PayIn(*bundle);
}

void AICustomer::ReturnToPool() {
    // Back before the last bundles were paid: they are paid now rather than lost with the routine.
    while (_bundlesLeft > 0) PayBundle();
    if (const GameObject* point = CustomerPointObject()) {
        // A walk that gave up far from the point: the next batch starts from the point all the same.
        const Vector3 at = point->transform().Position();
        const Vector3 own = transform().Position();
        if (Math::SqrMagnitude(at - own) > kNearDistanceSqr) transform().SetPosition({at.x, own.y, at.z});
    }
    if (AIManager* manager = AIManager::Instance()) manager->DisableCustomer(*this);
    gameObject().SetActive(false);
}
