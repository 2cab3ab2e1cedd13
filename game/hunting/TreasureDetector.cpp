#include "game/hunting/TreasureDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/services/Services.h"
#include "game/core/GameAudio.h"
#include "game/core/Settings.h"
#include "game/hunting/TreasureManager.h"
#include "game/hunting/TreasurePoint.h"

namespace {
constexpr float kNoDirection = 0.00001f;
constexpr float kFastestPulse = 0.075f;
constexpr float kPulseRange = 0.325f;
}  // namespace

void TreasureDetector::Awake() {
    InitSingleton();
    _distance = detectionDistance;
}

void TreasureDetector::InitSingleton() { Singleton<TreasureDetector>::Claim(_instance, *this); }

void TreasureDetector::OnDestroy() { Singleton<TreasureDetector>::Release(_instance, *this); }

// Hiding the detector ends its pulse; a target still held when it is shown again pulses on at once.
void TreasureDetector::OnEnable() {
    if (_isHasTarget) StartVibration();
}

void TreasureDetector::OnDisable() {
    StopCoroutine(_vibration);
    _vibration = 0;
}

Transform* TreasureDetector::Target() const {
    TreasurePoint* point = _targetPoint.Get();
    return point ? &point->transform() : nullptr;
}

float TreasureDetector::GetDistance(const Transform& target) const {
    const Vector3 origin = transform().Position();
    Vector3 position = target.Position();
    position.y = origin.y;
    return Math::Distance(origin, position);
}

void TreasureDetector::ResetTarget() {
    _targetPoint = nullptr;
    _isHasTarget = false;
    _distance = detectionDistance;
}

void TreasureDetector::UpgradeDetector(const DetectorLevel& detector) {
    detectionAngle = detector.angle;
    detectionDistance = detector.distance;
    if (_material) _material->SetFloat("_Angle", detector.angle);
    if (MeshRenderer* cone = mesh.Get()) cone->transform().SetLocalScale(Vector3{detector.scale});
    targetVisibilityDistance = detector.scale * 1.2f;
}

void TreasureDetector::Detecting() {
    const TreasureManager* manager = TreasureManager::Instance();
    if (!manager || manager->PointsList.empty()) {
        ResetTarget();
        return;
    }
    const Vector3 origin = transform().Position();
    const Vector3 right = transform().Right();
    const float threshold = detectionAngle / 90.f;
    float best = std::numeric_limits<float>::max();
    TreasurePoint* bestPoint = nullptr;
    float nearest = std::numeric_limits<float>::max();
    // Points of one zone follow each other in the list: their zone's matrix is computed once for all of them.
    const Transform* lastParent = nullptr;
    Matrix4 parentToWorld{1.f};
    for (TreasurePoint* point : manager->PointsList) {
        if (!point->gameObject().ActiveInHierarchy()) continue;
        const Transform& placed = point->transform();
        const Transform* parent = placed.Parent();
        if (parent && parent != lastParent) {
            lastParent = parent;
            parentToWorld = parent->LocalToWorldMatrix();
        }
        const Vector3 local = placed.LocalPosition();
        const Vector3 position = parent ? Vector3(parentToWorld * Vector4(local, 1.f)) : local;
        const float vx = position.x - origin.x;
        const float vz = position.z - origin.z;
        const float s = vx * vx + vz * vz;
        nearest = std::min(nearest, s);
        if (s >= best) continue;
        const float length = std::sqrt(s);
        // -(r . n) with n the unit direction to the point, zero when there is no direction.
        const float facing = length > kNoDirection ? -(right.x * vx + right.z * vz) / length : -0.f;
        if (facing >= threshold) {
            best = s;
            bestPoint = point;
        }
    }
    _onTreasureDistance = nearest;
    if (bestPoint) {
        const float d = GetDistance(bestPoint->transform());
        if (d <= detectionDistance) {
            _targetPoint = bestPoint;
            _distance = d;
            if (!_isHasTarget) {
                _isHasTarget = true;
                StartVibration();
            }
            if (d < targetVisibilityDistance) bestPoint->OnCaught();
            return;
        }
    }
    ResetTarget();
}

// One pulse routine at a time: a target lost and taken again within one wait keeps the running one.
void TreasureDetector::StartVibration() {
    if (_vibration == 0) _vibration = StartCoroutine(VibrationRoutine());
}

Routine TreasureDetector::VibrationRoutine() {
    while (_isHasTarget) {
        // A reach of zero has no scale to measure by: pulse at the fastest rate.
        const float reachFraction = detectionDistance > 0 ? _distance / detectionDistance : 0.f;
        co_await WaitSeconds(kFastestPulse + kPulseRange * reachFraction);
        Services::Haptics().Play(HapticPreset::LightImpact);
        // The beep rises an octave from the edge of the reach to the target.
        GameAudio::Play("Beep", 2.f - std::clamp(_distance / std::max(detectionDistance, 1e-3f), 0.f, 1.f));
    }
    _vibration = 0;
}
