#pragma once
// A small item that hops between holders: from a paying customer into the cash grid, from the grid to the
// player. Base of every pooled product; carries its kind and the pickup lock.
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/tween/Tweener.h"
#include "game/trade/ProductType.h"

namespace Products {

class Product : public Component {
public:
    /// The duration of every tween of a fly.
    static constexpr float kProductFlyTime = 0.25f;
    /// Lock releases shorter than this happen at once.
    static constexpr float kShortestPickUpDelay = 0.01f;
    /// The local scale of a product at rest in a holder (the grid, the pool).
    static constexpr float kRestScale = 2.f;

    /// Set on the product's template.
    ProductType type = ProductType::Default;

    ProductType Type() const { return type; }
    bool CanBePickedUp() const { return _canBePickedUp; }
    void SetCanBePickedUp(bool value) { _canBePickedUp = value; }

    /// Flies under `newParent` to `newParentLocalPosition`, shrinking to half its size on the way.
    void FlyTo(Transform& newParent, const Vector3& newParentLocalPosition, const Quaternion& rotation,
               std::function<void()> onCompleteAction);
    /// Flies under `newParent` to `newParentLocalPosition` and `rotation` (local), its scale multiplied by
    /// `scale.x`; hops from rest, or goes straight when redirected in mid-flight. Calls `onCompleteAction` on
    /// landing.
    void FlyTo(Transform& newParent, const Vector3& newParentLocalPosition, const Quaternion& rotation,
               const Vector3& scale, std::function<void()> onCompleteAction);
    /// Releases the pickup lock after `delay` seconds of real time, and sets the rest scale.
    void AllowPickUp(float delay);

    /// Hands the product back to the pool.
    virtual void ReturnToPool();
    /// Local scale 1, world rotation identity.
    virtual void ResetState();

protected:
    void OnDestroy() override;

private:
    TweenSequence _sequence;
    Tweener _tween;
    bool _canBePickedUp = true;
};

}  // namespace Products
