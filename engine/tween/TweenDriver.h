#pragma once
// What a tween animates: reads its start values once and writes the value at a given progress.

class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    /// When the tween starts playing (after its delay); `relative` makes the end an offset from the start.
    virtual void Begin(bool relative) = 0;
    /// Eased progress: 0 the start, 1 the end; overshooting easings go beyond.
    virtual void Apply(float progress) = 0;
};
