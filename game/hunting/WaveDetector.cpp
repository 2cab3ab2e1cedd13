#include "game/hunting/WaveDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/hunting/WaveSegment.h"

namespace {
/// A ring leaves every (distance to the target) x this many seconds.
constexpr float kRingInterval = 0.25f;
/// Nearer than this the indicator has no direction to show.
constexpr float kIndicatorNearest = 1.f;
/// The distance that the indicator's opacity and width are measured in.
constexpr float kIndicatorScale = 10.f;
constexpr float kMinFill = 0.01f;
constexpr float kMaxFill = 0.45f;
}  // namespace

void WaveDetector::Start() {
    InitEffect();
    ShowEffect();
}

void WaveDetector::Update() {
    Detecting();
    ShowRangeSprite();
}

// Hiding the detector (a full backpack) ends the ring routine; showing it again starts a new one.
void WaveDetector::OnEnable() {
    TreasureDetector::OnEnable();
    ShowEffect();
}

void WaveDetector::OnDisable() {
    TreasureDetector::OnDisable();
    StopCoroutine(_waveRoutine);
    _waveRoutine = 0;
    _isActive = false;
}

void WaveDetector::InitEffect() {
    for (int i = 0; i < segmentCount; ++i) {
        GameObject* ring = World::Current().Instantiate(segment, &transform());
        if (WaveSegment* wave = ring->GetComponent<WaveSegment>()) _segmentPull.emplace_back(wave);
    }
}

void WaveDetector::ShowEffect() {
    // The routine waits only after starting a ring: an empty pool must not enter it.
    if (_isActive || _segmentPull.empty()) return;
    _isActive = true;
    _waveRoutine = StartCoroutine(WaveEffect());
}

Routine WaveDetector::WaveEffect() {
    co_await NextFrame();
    for (size_t next = 0;; next = (next + 1) % _segmentPull.size()) {
        const float distance = _distance > 0.f ? _distance : detectionDistance;
        if (WaveSegment* ring = _segmentPull[next].Get()) ring->StartAnimation(1.f);
        co_await WaitSeconds(distance * kRingInterval);
    }
}

void WaveDetector::ShowRangeSprite() {
    GameObject* range = rangeObject.Get();
    if (!range) return;
    const Transform* target = Target();
    if (!target || _distance < kIndicatorNearest) {
        range->SetActive(false);
        return;
    }
    Transform& holder = range->transform();
    const Vector3 targetPosition = target->Position();
    holder.LookAt({targetPosition.x, holder.Position().y, targetPosition.z});
    if (!range->ActiveSelf()) range->SetActive(true);
    Image* sprite = rangeSprite.Get();
    if (!sprite) return;
    const float m = Math::Distance(targetPosition, transform().Position()) / kIndicatorScale;
    sprite->color.a = std::abs(1.f - m);
    const float fill = std::clamp(m * 0.5f, kMinFill, kMaxFill);
    sprite->fillAmount = fill;
    // Centres the filled arc on the holder's forward axis.
    sprite->transform().SetLocalEulerAngles({0.f, 0.f, (fill * -360.f + 180.f) * 0.5f + 90.f});
}

void WaveDetector::ResetTarget() {
    TreasureDetector::ResetTarget();
    if (GameObject* range = rangeObject.Get()) range->SetActive(false);
}
