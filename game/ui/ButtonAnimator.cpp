/*
 * Polls the detector each frame and turns its answer into one endless yo-yo tween. _isStart lets
 * the tween begin only when the answer changes to yes; each frame of no kills the rectangle's
 * tweens and sets the resting scale.
 */
#include "game/ui/ButtonAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/hunting/TreasureDetector.h"

void ButtonAnimator::Start() { _transform = gameObject().GetComponent<RectTransform>(); }

void ButtonAnimator::Update() {
    RectTransform* rect = _transform.Get();
    if (!rect) return;
    const TreasureDetector* detector = TreasureDetector::Instance();
    // A hidden detector (a full backpack) scans nothing: its last answer no longer holds.
    _isAnimating = detector && detector->gameObject().ActiveInHierarchy() && detector->OnTreasure();
    if (_isAnimating) {
        // Without this return a new tween would start on the same scale every frame.
        if (_isStart) return;
        _isStart = true;
        Tween::Scale(rect->transform(), kPulseScale, kPulseSeconds).SetLoops(-1, LoopType::Yoyo);
        return;
    }
    _isStart = false;
    Tween::Kill(*rect);
    rect->transform().SetLocalScale(Vector3{kRestScale});
}
