#include "game/hunting/TreasurePoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/hunting/DiggingHandler.h"
#include "game/hunting/TreasureManager.h"
#include "game/trade/Backpack.h"

namespace {
bool IsDetector(const Collider& other) { return other.gameObject().CompareTag(TreasurePoint::kDetectorTag); }
}  // namespace

void TreasurePoint::OnEnable() { _digToken = DiggingHandler::OnDigging.Subscribe([this] { DigUp(); }); }

void TreasurePoint::OnDisable() { DiggingHandler::OnDigging.Unsubscribe(_digToken); }

void TreasurePoint::OnDestroy() {
    if (TreasureManager* manager = TreasureManager::Instance()) std::erase(manager->PointsList, this);
}

void TreasurePoint::Update() { _inRangeTimer -= Time::DeltaTime(); }

void TreasurePoint::OnCaught() { _inRangeTimer = 1.f; }

void TreasurePoint::DigUp() {
    if (!_isDetected) return;
    _isDigUp = true;
}

void TreasurePoint::OnTriggerStay(Collider& other) {
    if (!IsDetector(other)) return;
    _isDetected = true;
    if (Backpack::IsInstanceFull() || !_isDigUp) return;
    _isDigUp = false;
    OnFind.Raise(*this);
}

void TreasurePoint::OnTriggerExit(Collider& other) {
    if (IsDetector(other)) _isDetected = false;
}
