/*
 * Runs two paths on one point. Detector contacts set _isDetected, a dig notification turns that
 * into _isDigUp, and a later contact raises OnFind. Separately, OnCaught keeps refilling a
 * one-second timer, and a coroutine starts the rings in turn while that timer is above zero.
 */
#include "game/hunting/TreasurePoint.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GlobalManager.h"
#include "game/hunting/DiggingHandler.h"
#include "game/hunting/ITreasureCarrier.h"
#include "game/hunting/SpawnZoneManager.h"
#include "game/hunting/TreasureManager.h"
#include "game/hunting/TreasureWaveSegment.h"
#include "game/hunting/TutorialManager.h"

namespace {
bool IsDetector(const Collider& other) { return other.gameObject().CompareTag(TreasurePoint::kDetectorTag); }
}  // namespace

void TreasurePoint::OnEnable() { _digToken = DiggingHandler::OnDigging.Subscribe([this] { DigUp(); }); }

// Hiding the point ends its ring routine; once shown again it may pulse anew.
void TreasurePoint::OnDisable() {
    DiggingHandler::OnDigging.Unsubscribe(_digToken);
    StopCoroutine(_waveRoutine);
    _waveRoutine = 0;
    _waveIsActive = false;
}

void TreasurePoint::Start() { InitEffect(); }

void TreasurePoint::InitEffect() {
    if (!waveSegmentsPull) return;
    for (TreasureWaveSegment* ring : waveSegmentsPull->gameObject().GetComponentsInChildren<TreasureWaveSegment>()) {
        _waveSegments.emplace_back(ring);
    }
}

void TreasurePoint::OnDestroy() {
    // PointsList holds raw pointers, so a point destroyed without being found must be erased here
    // or it would dangle.
    if (TreasureManager* manager = TreasureManager::Instance()) std::erase(manager->PointsList, this);
}

void TreasurePoint::Update() { _inRangeTimer -= Clock::DeltaTime(); }

void TreasurePoint::OnCaught() {
    // Set before the early return, so that a ring routine already running is prolonged.
    _inRangeTimer = 1.f;
    // The ring routine waits only after starting a ring: a point without rings must not enter it.
    if (_waveIsActive || ITreasureCarrier::IsCurrentFull() || _waveSegments.empty()) return;
    _waveIsActive = true;
    _waveRoutine = StartCoroutine(WaveEffect());
}

Routine TreasurePoint::WaveEffect() {
    co_await NextFrame();
    // The timer is tested only between passes: with four rings and a delay of 1 a pass lasts 2
    // seconds and is finished even if the timer runs out midway.
    while (_inRangeTimer > 0.f) {
        for (const Handle<TreasureWaveSegment>& ring : _waveSegments) {
            if (_isDigUp) co_return;
            if (ring) ring->StartAnimation(delay);
            co_await WaitSeconds(delay * 0.5f);
        }
    }
    _waveIsActive = false;
    _waveRoutine = 0;
}

void TreasurePoint::DigUp() {
    // A dig press without detector contact is dropped, not remembered for later.
    if (!_isDetected) return;
    TutorialManager* tutorial = TutorialManager::Instance();
    if (tutorial && tutorial->IsActive()) {
        if (SpawnZoneManager* zones = SpawnZoneManager::Instance()) zones->SpawnPoints();
        tutorial->SetIsActive(false);
        if (GlobalManager* global = GlobalManager::Instance()) global->SetTutorialActivity(false);
    }
    _isDigUp = true;
}

void TreasurePoint::OnTriggerStay(Collider& other) {
    if (!IsDetector(other)) return;
    _isDetected = true;
    // With a full carrier _isDigUp stays set, so the find is raised at the first contact after
    // there is room.
    if (ITreasureCarrier::IsCurrentFull() || !_isDigUp) return;
    // Cleared before raising, so one dig gives one find.
    _isDigUp = false;
    OnFind.Raise(*this);
}

void TreasurePoint::OnTriggerExit(Collider& other) {
    if (IsDetector(other)) _isDetected = false;
}
