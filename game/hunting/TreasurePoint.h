#pragma once
// A buried treasure: a spot on the sand with a trigger volume. A dig press while the detector's volume overlaps
// it marks it dug up; the next contact update with the detector's volume reports it found.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"

class SpawnZone;
class Transform;
class TreasureWaveSegment;

class TreasurePoint : public Component {
public:
    /// Raised when a dug-up point is reported as found.
    static inline Notification<TreasurePoint&> OnFind;

    /// Tag of the volume that detects points.
    static constexpr const char* kDetectorTag = "Detector";

    /// Parent object of the point's ring segments.
    Transform* waveSegmentsPull = nullptr;
    /// The zone that placed the point; none for a hand-placed point.
    Handle<SpawnZone> zone;
    /// The pause between two rings is half of it.
    float delay = 1.f;

    /// The detector holds this point as target and is nearer than its visibility distance: the rings pulse
    /// for at least a second more.
    void OnCaught();
    /// Handler of the dig notification. Digging up a point during the tutorial ends the tutorial.
    void DigUp();
    /// Gathers the rings below waveSegmentsPull.
    void InitEffect();
    bool IsWaveActive() const { return _waveIsActive; }
    const std::vector<Handle<TreasureWaveSegment>>& WaveSegments() const { return _waveSegments; }

    bool IsDetected() const { return _isDetected; }
    bool IsDugUp() const { return _isDigUp; }
    float InRangeTimer() const { return _inRangeTimer; }

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine WaveEffect();

    Notification<>::Token _digToken = 0;
    bool _isDetected = false;
    bool _isDigUp = false;
    float _inRangeTimer = 0;
    bool _waveIsActive = false;
    RoutineId _waveRoutine = 0;
    std::vector<Handle<TreasureWaveSegment>> _waveSegments;
};
