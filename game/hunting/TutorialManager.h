#pragma once
// The tutorial: on a first run the hand-placed tutorial point is the only point in play, marked by the pointer
// arrow. Digging it up ends the tutorial for good; from then on the arrow marks the upgrade offer's spot (the
// bungalow's) while an upgrade is affordable.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tweener.h"

class TargetPointer;
class Transform;
class TreasurePoint;

class TutorialManager : public Component {
public:
    /// The pause before the arrow appears over the upgrade spot.
    static constexpr float kUpgradePointerDelay = 0.3f;
    /// Added to a move's delay while a shown arrow shrinks away first.
    static constexpr float kHideDelay = 0.21f;

    static TutorialManager* Instance() { return _instance; }

    /// The tutorial point; normally without a zone.
    Handle<TreasurePoint> point;
    Handle<TargetPointer> pointer;

    bool IsActive() const { return _isActive; }
    void SetIsActive(bool isActive) { _isActive = isActive; }
    /// The tutorial point's transform, or nullptr once it is gone.
    Transform* TargetPoint() const;
    /// Whether the arrow is on its way to, or over, the upgrade spot.
    bool PointsAtUpgrade() const { return _pointsAtUpgrade; }

    /// Puts the tutorial point in play, or, with the tutorial over, removes it and fills the shown zones.
    void StartTutorial();
    /// Shrinks a shown arrow away, then after `delay` (plus the shrink) moves it to `target` and shows it. A move
    /// still pending is dropped.
    void ChangeArrowTarget(Transform& target, float delay);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline TutorialManager* _instance = nullptr;

    Routine LoadData();
    void ServeUpgrade();

    bool _isActive = true;
    bool _pointsAtUpgrade = false;
    Tweener _pendingMove;
};
