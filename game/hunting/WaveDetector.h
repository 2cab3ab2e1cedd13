#pragma once
// The wave detector: rings leave the detector one after another, the sooner the nearer the target, and a
// direction indicator on the sand turns towards the target, narrower and more opaque as it nears.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/hunting/TreasureDetector.h"

class Image;
class WaveSegment;

class WaveDetector : public TreasureDetector {
public:
    /// Rings in the pool; the pool is used in order, then from the start again.
    int segmentCount = 8;
    /// The ring copied into the pool.
    Template segment;
    /// Holder of the direction indicator; turned towards the target.
    Handle<GameObject> rangeObject;
    /// The direction indicator: a radially filled image below rangeObject.
    Handle<Image> rangeSprite;

    /// The range cone's material: the scene supplies it, this variant does not take it from mesh.
    void SetMaterial(MaterialPtr material) { _material = std::move(material); }
    /// Fills the pool with segmentCount copies of segment below the detector.
    void InitEffect();
    /// Starts the ring routine, unless it runs already or the pool is empty.
    void ShowEffect() override;
    /// Turns, fades and narrows the direction indicator by the target; hides it without a target or under 1 unit.
    void ShowRangeSprite();
    /// Drops the target and hides the direction indicator.
    void ResetTarget() override;

    const std::vector<Handle<WaveSegment>>& SegmentPull() const { return _segmentPull; }
    bool IsWaveRunning() const { return _isActive; }

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine WaveEffect();

    std::vector<Handle<WaveSegment>> _segmentPull;
    bool _isActive = false;
    RoutineId _waveRoutine = 0;
};
