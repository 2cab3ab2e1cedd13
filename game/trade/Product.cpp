/*
 * Moves a product between parents with one tween sequence, and holds the lock that decides whether
 * it may be picked up. FlyTo reparents first and then animates in the new parent's local space;
 * its callback is where a holder can call AllowPickUp to start the unlocking.
 */
#include "game/trade/Product.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/trade/PoolManager.h"

namespace Products {

void Product::FlyTo(Transform& newParent, const Vector3& newParentLocalPosition, const Quaternion& rotation,
                    std::function<void()> onCompleteAction) {
    FlyTo(newParent, newParentLocalPosition, rotation, Vector3{0.5f}, std::move(onCompleteAction));
}

void Product::FlyTo(Transform& newParent, const Vector3& newParentLocalPosition, const Quaternion& rotation,
                    const Vector3& scale, std::function<void()> onCompleteAction) {
    gameObject().SetActive(true);
    Transform& t = transform();
    // A world scale of 1, whatever it had, then whatever local scale keeps it under the new parent.
    t.SetParent(nullptr, true);
    t.SetLocalScale(Vector3{1.f});
    t.SetParent(&newParent, true);
    const float h = t.LocalPosition().y;
    const float ty = newParentLocalPosition.y;
    // Only scale.x counts, for all three axes. Under a parent of scale 2 the local scale becomes
    // 0.5, and the default factor 0.5 makes the end scale 0.25.
    const Vector3 endScale = t.LocalScale() * scale.x;

    // Must be read before Kill, which ends the sequence it asks about.
    const bool redirected = _sequence.IsPlaying();
    _sequence.Kill();
    _sequence = Tween::Sequence();
    _sequence.Append(Tween::LocalRotate(t, rotation, kProductFlyTime));
    if (redirected) {
        _sequence.Join(Tween::LocalMove(t, newParentLocalPosition, kProductFlyTime));
    } else {
        // The jump clears the higher end: from h = 2 down to ty = 0.5 the power is 2, while a
        // target at or above the start gets 1.
        const float power = h > ty ? h - ty + 0.5f : 1.f;
        _sequence.Join(Tween::LocalJump(t, newParentLocalPosition, power, 1, kProductFlyTime));
    }
    _sequence.Join(Tween::Scale(t, endScale, kProductFlyTime));
    Transform* moved = &t;
    _sequence.OnComplete([moved, redirected, newParentLocalPosition, done = std::move(onCompleteAction)] {
        // A hop is set exactly onto its target before the callback runs, so the callback sees the
        // final position.
        if (!redirected) moved->SetLocalPosition(newParentLocalPosition);
        if (done) done();
    });
}

void Product::AllowPickUp(float delay) {
    if (delay < kShortestPickUpDelay) {
        _canBePickedUp = true;
    } else {
        // The delay captures `this`, so it is linked to the product and also killed in OnDestroy.
        // The rest scale below is set at once, even while the unlock waits.
        _tween = Tween::Delay(delay, [this] { _canBePickedUp = true; }).SetUnscaled().SetLink(*this);
    }
    transform().SetLocalScale(Vector3{kRestScale});
}

void Product::ReturnToPool() {
    if (PoolManager* pool = PoolManager::Instance()) pool->ReturnProduct(*this);
}

void Product::ResetState() {
    transform().SetLocalScale(Vector3{1.f});
    transform().SetRotation(Math::Identity);
}

void Product::OnDestroy() {
    _sequence.Kill();
    _tween.Kill();
}

}  // namespace Products
