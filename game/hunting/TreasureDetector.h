#pragma once
// The metal detector: every frame it picks the nearest shown point inside its sector and reach, pulses the
// haptics faster the closer that target is, and tells a close target it is caught. Its local -X axis is where
// the detector's head and range cone point. Variants add the visual effect.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"

struct DetectorLevel;
class TreasurePoint;

class TreasureDetector : public Component {
public:
    static TreasureDetector* Instance() { return _instance; }

    /// Renderer of the range cone; scaled by the level's scale.
    Handle<MeshRenderer> mesh;
    /// A target farther than this (horizontally) is dropped.
    float detectionDistance = 7.f;
    /// A target nearer than this is told it is caught; a level sets it to 1.2 times the level's scale.
    float targetVisibilityDistance = 1.8f;
    /// Width of the sector: a point lies in it when the cosine of its angle from -X is at least this / 90.
    float detectionAngle = 45.f;

    /// Horizontal distance to the target; detectionDistance without one.
    float Distance() const { return _distance; }
    float DetectonDistance() const { return detectionDistance; }
    /// Some shown point lay within 1 unit horizontally at the last scan.
    bool OnTreasure() const { return _onTreasureDistance <= 1.f; }
    Transform* Target() const;
    TreasurePoint* TargetPoint() const { return _targetPoint.Get(); }
    bool HasTarget() const { return _isHasTarget; }

    /// Horizontal distance from the detector to the target.
    float GetDistance(const Transform& target) const;
    /// Drops the target.
    virtual void ResetTarget();
    /// Applies a detector level: sector, reach, cone angle and scale, visibility distance.
    void UpgradeDetector(const DetectorLevel& detector);

    /// One scan over every treasure point; variants call it every frame before drawing their effect.
    void Detecting();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void InitSingleton();
    /// The variant's visual effect.
    virtual void ShowEffect() = 0;

    /// Material of the range cone; receives the level's angle as "_Angle".
    MaterialPtr _material;
    float _distance = 0;

private:
    static inline TreasureDetector* _instance = nullptr;

    Routine VibrationRoutine();
    void StartVibration();

    float _onTreasureDistance = std::numeric_limits<float>::max();
    Handle<TreasurePoint> _targetPoint;
    bool _isHasTarget = false;
    RoutineId _vibration = 0;
};
