#pragma once
// An opened chest on show for a moment: it stands where the chest stood, its lid swings open while the reward
// grows in its place, then it shrinks away. It only shows: nothing of the reveal waits for it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/tween/Tweener.h"

class GameObject;
class Transform;

class ChestOpening : public Component {
public:
    /// The lid's hinge, a child: turning it about its x axis opens the lid.
    Handle<GameObject> lid;
    /// Degrees the hinge turns to stand open, and the seconds it takes.
    float openAngle = -110.f;
    float openSeconds = 0.3f;
    /// Seconds the open chest takes to shrink away.
    float vanishSeconds = 0.25f;

    /// Shows the chest as `chest` stands (world position, rotation and scale) with its lid closed, and opens it.
    void Play(const Transform& chest);
    /// Hides it at once.
    void Stop();
    bool IsPlaying() const;

private:
    TweenSequence _opening;
};
