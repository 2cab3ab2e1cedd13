#include "game/trade/CashContainer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/core/GameAudio.h"
#include "game/trade/Cash.h"
#include "game/trade/PoolManager.h"

namespace {

/// The largest turn of a bundle about the vertical axis, either way.
constexpr float kMaxYaw = 10.f;

}  // namespace

void CashContainer::Start() {
    if (startMoneyCont > 0) FillCash(startMoneyCont, true);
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
        _products.erase(std::next(it).base());
        return cash;
    }
    return nullptr;
}

Vector3 CashContainer::CellPosition(int count) const {
    const int r = std::max(rows, 1);
    const int c = std::max(columns, 1);
    const int cells = r * c;
    const int layer = count / cells;
    const int i = count % cells;
    const int a = i % r;
    const int b = i / r;
    return {CashSize.x * static_cast<float>(a) + CashSize.x / 2.f - CashSize.x * static_cast<float>(r) / 2.f,
            CashSize.y * static_cast<float>(layer),
            CashSize.z * static_cast<float>(b) + CashSize.z / 2.f - CashSize.z * static_cast<float>(c) / 2.f};
}
