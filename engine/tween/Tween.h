#pragma once
// The game's tweening library: one line starts a tween, a sequence or a delayed call.
//
//   Tween::Move(transform(), target, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { ... });
//   Tween::Jump(transform(), target, 2.f, 1, 0.6f);
//   Tween::Delay(0.3f, [this] { ... });
//   auto seq = Tween::Sequence(); seq.Append(...); seq.Join(...); seq.OnComplete(...);
//
// A tween reads its start values when it starts playing (its first update after the delay; for a part of a
// sequence, when the sequence reaches it), eases with Easing::Default unless told otherwise, advances with the
// scaled frame time at FrameStage::Tweens, completes in the update that reaches its duration and runs its
// completion callback there. A tween of a destroyed object is killed at its next update without callbacks.
// Tweens of inactive objects keep running. TweenManager::Install(world) adds the library to a world; the first
// tween installs it into the current world otherwise.
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

class Lifetime;

namespace Tween {

template <class T>
using Getter = std::type_identity_t<std::function<T()>>;
template <class T>
using Setter = std::type_identity_t<std::function<void(T)>>;

/// Any value through a getter and a setter (float, Vector2, Vector3, Color, Quaternion).
template <class T>
Tweener To(Getter<T> getter, Setter<T> setter, const T& end, float duration);
/// The same, killed when `owner` is destroyed and found by KillTarget(key).
template <class T>
Tweener To(const Lifetime* owner, const void* key, Getter<T> getter, Setter<T> setter, const T& end, float duration);
/// A float member of `owner`, e.g. an image's fill amount or a camera's field of view; killed with `owner`.
template <class T>
Tweener Field(T& owner, const void* key, float T::*field, float end, float duration) {
    T* target = &owner;
    return To<float>(
        &owner, key, [target, field] { return target->*field; }, [target, field](float v) { target->*field = v; },
        end, duration);
}

// Position, world and local, whole or one axis.
Tweener Move(Transform& target, const Vector3& end, float duration);
Tweener MoveX(Transform& target, float end, float duration);
Tweener MoveY(Transform& target, float end, float duration);
Tweener MoveZ(Transform& target, float end, float duration);
Tweener LocalMove(Transform& target, const Vector3& end, float duration);
Tweener LocalMoveX(Transform& target, float end, float duration);
Tweener LocalMoveY(Transform& target, float end, float duration);
Tweener LocalMoveZ(Transform& target, float end, float duration);

// Local scale: per axis, uniform or one axis.
Tweener Scale(Transform& target, const Vector3& end, float duration);
Tweener Scale(Transform& target, float end, float duration);
Tweener ScaleX(Transform& target, float end, float duration);
Tweener ScaleY(Transform& target, float end, float duration);
Tweener ScaleZ(Transform& target, float end, float duration);

// Rotation, world and local, the shortest way; Euler ends in degrees.
Tweener Rotate(Transform& target, const Quaternion& end, float duration);
Tweener Rotate(Transform& target, const Vector3& endEuler, float duration);
Tweener LocalRotate(Transform& target, const Quaternion& end, float duration);
Tweener LocalRotate(Transform& target, const Vector3& endEuler, float duration);

/// Hops to `end` in `jumps` arcs, each rising `power` above the straight line; snapping rounds to whole units.
Tweener Jump(Transform& target, const Vector3& end, float power, int jumps, float duration, bool snapping = false);
Tweener LocalJump(Transform& target, const Vector3& end, float power, int jumps, float duration,
                  bool snapping = false);

/// Along a Catmull-Rom curve from the position at start through `points`, at constant speed, in 3D, without
/// turning the target. `resolution`: samples per segment for measuring the length.
Tweener Path(Transform& target, std::vector<Vector3> points, float duration, int resolution = 10);
Tweener LocalPath(Transform& target, std::vector<Vector3> points, float duration, int resolution = 10);

/// Shakes a 2D value around its start: `vibrato` shakes a second of up to `strength`, each turning about
/// 180 degrees plus up to `randomness` degrees either way; fadeOut shrinks them towards the end. Ends at the start.
Tweener Shake(const Lifetime* owner, const void* key, Getter<Vector2> getter, Setter<Vector2> setter, float duration,
              float strength, int vibrato = 10, float randomness = 90.f, bool snapping = false, bool fadeOut = true);

/// Calls `callback` after `seconds` (SetUnscaled() to ignore the time scale).
Tweener Delay(float seconds, std::function<void()> callback);

/// An empty sequence to Append and Join tweens to.
TweenSequence Sequence();

/// Kills every tween of the target (its tweens of position, rotation and scale).
void Kill(const Transform& target, bool complete = false);
/// Kills every tween whose kill key is `key`.
void KillTarget(const void* key, bool complete = false);
void KillAll(bool complete = false);

}  // namespace Tween
