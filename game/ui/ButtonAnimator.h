#pragma once
// Swings a button while the detector stands on a treasure: its scale goes back and forth between its resting
// 0.7 and 0.8, one way every 0.5 s. Sits on the button's rectangle.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class RectTransform;

class ButtonAnimator : public Component {
public:
    static constexpr float kRestScale = 0.7f;
    static constexpr float kPulseScale = 0.8f;
    static constexpr float kPulseSeconds = 0.5f;

    bool IsAnimating() const { return _isAnimating; }

protected:
    void Start() override;
    void Update() override;

private:
    Handle<RectTransform> _transform;
    bool _isAnimating = false;
    bool _isStart = false;
};
